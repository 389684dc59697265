#pragma once

#include <QObject>
#include <QPointer>

class TForm_kullanicilar;
class TfrmAnaForm;

// Commands of the frame that open screens of their own (users, report design); owned
// by the main window.
class FrameScreens : public QObject
{
    Q_OBJECT
public:
    explicit FrameScreens(TfrmAnaForm &main);

private:
    void showUsers();
    void designReport();

    TfrmAnaForm &m_main;
    QPointer<TForm_kullanicilar> m_users;
};

void installFrameScreens(TfrmAnaForm &main);
