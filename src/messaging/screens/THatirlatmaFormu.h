#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class DataGrid;
class GsmModem;
class Oturum;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;
class ReportComponent;
class SmsHttp;
class SmsSender;
class TDataModule1;

// "SMS / Bilgi Hatırlatma Ekranı": the trainees due a reminder, and SMS to them over the
// modem and the gateways. Works on the shared trainee dataset; made for one showing.
class THatirlatmaFormu : public QDialog
{
    Q_OBJECT
public:
    struct Options
    {
        // Hides the money columns (the user's accounting right is "Hayır").
        bool hideMoney = false;
        // Shows a prepared report (the preview window; tests replace it).
        std::function<void(ReportComponent &)> preview;
        // The modem's device when the settings name one; else from the port number.
        QString modemDevice;
    };

    THatirlatmaFormu(TDataModule1 &dm, ReportComponent &report, Oturum &session, Options options,
                     QWidget *parent = nullptr);
    ~THatirlatmaFormu() override;

    static QString layoutFileName();
    static QString bulkQuestion();

    // The commands, for the menu, the buttons and tests.
    void listeyiYenile();
    void gonderimListesi();
    void smsGonder();
    void tumuneSmsGonder();
    void tumunuIsaretle(bool evet);
    void krediSorgula();
    void yazdir();
    void iletimDurumu();
    void iptal();

    DataGrid *grid() const { return m_grid; }
    SmsSender &sender() const { return *m_sender; }
    SmsHttp &http() const { return *m_http; }
    GsmModem &modem() const { return *m_modem; }
    QPlainTextEdit *messageBox() const { return m_message; }
    QPlainTextEdit *log() const { return m_log; }

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSmsBox();
    void showMenu(const QPoint &pos);
    void updateCounters();
    void updateLength();
    void setBusy(bool busy);
    bool recipientsMarked() const;

    TDataModule1 &m_dm;
    ReportComponent &m_report;
    Oturum &m_session;
    Options m_options;
    std::unique_ptr<SmsHttp> m_http;
    GsmModem *m_modem;
    SmsSender *m_sender;
    DataGrid *m_grid = nullptr;
    QRadioButton *m_bugun = nullptr;
    QRadioButton *m_tumKayitlar = nullptr;
    QRadioButton *m_isaretliler = nullptr;
    QRadioButton *m_tumGonderim = nullptr;
    QCheckBox *m_tek = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QLabel *m_kalan = nullptr;
    QLabel *m_parca = nullptr;
    QLabel *m_kredi = nullptr;
    QLabel *m_toplam = nullptr;
    QLabel *m_son = nullptr;
    QPlainTextEdit *m_cevap = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_iptal = nullptr;
    QWidget *m_smsBox = nullptr;
    QList<QWidget *> m_sendControls;
    QList<QWidget *> m_busyOff;
    bool m_cancelled = false;
    bool m_shownOnce = false;
};
