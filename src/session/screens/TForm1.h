#pragma once

#include <QWidget>

class DataGrid;
class Dataset;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDataModule1;
struct Oturum;

// "Program Tanımları": the definitions every PC shares (`sys_var`), this PC's options
// and the course's own row (`kurum`). One instance, not modal; closing frees it.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    TForm1(TDataModule1 &dm, Oturum &session, QWidget *parent = nullptr);

    // The definitions again from the table ("%TANIM%"), as the opening command asks.
    void requeryDefinitions();
    Dataset *definitions() const { return m_definitions; }

    QTabWidget *cxPageControl1;

    // "Program Tanımları"
    DataGrid *cxGrid1;
    QPushButton *B_Duzenle;
    QPushButton *B_Kaydet;
    QPushButton *B_Iptal;
    QPushButton *B_Tazele;

    // "Seçenekler"
    QCheckBox *cxCheckBox3;
    QLabel *cxLabelBalon;
    QSpinBox *cxSpinEdit3;
    QCheckBox *cxCheckBox4;
    QCheckBox *cxCheckBox5;
    QCheckBox *cxCheckBox6;
    QCheckBox *cxCheckBox7;
    QSpinBox *cxSpinEdit4;
    QCheckBox *cxCheckBox8;
    QLineEdit *cxTextEdit3;
    QLineEdit *cxTextEdit4;
    QComboBox *cxComboBox2;
    QLineEdit *cxTextEdit5;
    QCheckBox *cxCheckBoxOtomatikBakiyeHesaplama;
    QPushButton *cxButton1;
    DataGrid *cxGrid4;
    QPushButton *B_SinavEkle;
    QPushButton *B_SinavKaydet;
    QPushButton *B_SinavIptal;

    // "Kurum Bilgileri"
    QWidget *cxDBVerticalGrid1;
    QPushButton *B_KurumDuzenle;
    QPushButton *B_KurumKaydet;
    QPushButton *B_KurumIptal;
    QPushButton *B_KurumYenile;
    // The editor of a `kurum` column on that tab.
    QWidget *courseEditor(const QString &field) const;

    void saveOptions();

Q_SIGNALS:
    // The options were written and read back into the session.
    void optionsSaved();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QWidget *buildDefinitionsTab();
    QWidget *buildOptionsTab();
    QWidget *buildCourseTab();
    void loadOptions();
    void tabChanged(int index);
    void balloonToggled(bool checked);
    void modemToggled(bool checked);
    void webCoupling();

    TDataModule1 &m_dm;
    Oturum &m_session;
    Dataset *m_definitions;
};
