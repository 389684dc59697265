#pragma once

#include "courses/screens/DefinitionScreen.h"

class TDataModule1;

// Subjects the group card picks from.
class TForm_konu : public DefinitionScreen
{
    Q_OBJECT
public:
    explicit TForm_konu(TDataModule1 &dm, QWidget *parent = nullptr);
};
