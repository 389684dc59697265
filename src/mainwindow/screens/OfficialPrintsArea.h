#pragma once

#include <QObject>

class TfrmAnaForm;

// The official prints of the "Raporlar" tab that choose their own rows: the group
// notification, the register book and the balance lists.
class OfficialPrintsArea : public QObject
{
    Q_OBJECT
public:
    explicit OfficialPrintsArea(TfrmAnaForm &main);

    void groupNotification();
    void registerBook();

private:
    void print(const QString &templateFile, const QString &memo23 = QString());

    TfrmAnaForm &m_main;
};

void installOfficialPrintsArea(TfrmAnaForm &main);
