#pragma once

#include <QObject>
#include <QPointer>

class TForm1;
class TForm_kullanicilar;
class TfrmAnaForm;

// Commands of the frame that open screens of their own (users, report design); owned
// by the main window.
class FrameScreens : public QObject
{
    Q_OBJECT
public:
    explicit FrameScreens(TfrmAnaForm &main);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showUsers();
    void showDefinitions();
    void designReport();
    void showUpdate();

    TfrmAnaForm &m_main;
    QPointer<TForm_kullanicilar> m_users;
    QPointer<TForm1> m_definitions;
    bool m_mainShown = false;
};

void installFrameScreens(TfrmAnaForm &main);
