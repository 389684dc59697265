#pragma once

#include <QDialog>

class QLineEdit;
class QComboBox;
class QCheckBox;
class QButtonGroup;
class QPushButton;
class QProgressBar;

// Connection settings: edits SECURITY of the settings file, tests a connection of its
// own and checks and repairs the tables.
class TVeriBaglantiFormu : public QDialog
{
    Q_OBJECT
public:
    TVeriBaglantiFormu(const QString &ayarKlasoru, bool allowFixDb, QWidget *parent = nullptr);
    ~TVeriBaglantiFormu() override;

    static QStringList protocols();
    // Qt driver for a protocol name of the list; empty when this platform has none.
    static QString driverFor(const QString &protocol);

    QLineEdit *Edit2; // host
    QLineEdit *Edit1; // database
    QLineEdit *Edit3; // user
    QLineEdit *Edit4; // password
    QComboBox *typeedit;
    QLineEdit *Edit5; // web store / repaired tables
    QCheckBox *UseProviderCheck;
    QButtonGroup *cxRadioGroup1;
    QPushButton *cxButton1; // &Bağlan
    QCheckBox *autologincheck;
    QLineEdit *autologinuseredit;
    QLineEdit *autologinpasswordedit;
    QPushButton *fixButton;
    QPushButton *cxButton3; // &Tamam
    QProgressBar *pg;

private:
    void load();
    bool openOwnConnection(QString *error);
    void connectClicked();
    void okClicked();
    void fixClicked();
    void updateFixButton();

    QString m_ayarKlasoru;
    bool m_allowFixDb;
    QString m_connectionName;
};
