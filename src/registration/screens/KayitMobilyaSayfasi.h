#pragma once

#include <QWidget>

class KayitAlanlari;

// Tab "Mobilya": the furniture order of the trainee.
class KayitMobilyaSayfasi : public QWidget
{
    Q_OBJECT
public:
    explicit KayitMobilyaSayfasi(KayitAlanlari &alanlar, QWidget *parent = nullptr);
};
