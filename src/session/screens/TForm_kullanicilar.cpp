/*
 * A dialog for maintaining user records. A grid and several bound editors all work on the data
 * module's ZQuery_Users dataset, so selecting a grid row or typing in an editor reads and writes
 * the same current record. The toolbar actions map onto that dataset's append, edit, post and
 * remove. The password box is the one editor that is not bound. Its text reaches the record only
 * through UserRules::prepareSave when saving, and it is cleared after a new record, after a
 * successful post and on close, so a typed password never carries over to another record. Closing
 * the dialog cancels any pending change instead of saving it.
 */
#include "session/screens/TForm_kullanicilar.h"

#include "data/DataModule.h"
#include "session/UserRules.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbLineEdit.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm_kullanicilar::TForm_kullanicilar(TDataModule1 &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(u"TForm_kullanicilar"_s);
    setWindowTitle(u"Kullanıcı Kartı"_s);
    // The grid and every editor below bind to this one dataset pointer from the data module, so
    // they share its current row and its edit state.
    Dataset *users = dm.ZQuery_Users;

    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Each action is connected with this dialog as context, so the connection ends when the dialog
    // is destroyed.
    dxBarButtonYeni = bar->addAction(QIcon::fromTheme(u"list-add-user"_s), u"Yeni Kayıt"_s, this,
                                     &TForm_kullanicilar::yeniKayit);
    B_Kaydet = bar->addAction(QIcon::fromTheme(u"document-save"_s), u"Kaydet"_s, this, &TForm_kullanicilar::kaydet);
    B_Duzenle = bar->addAction(QIcon::fromTheme(u"document-edit"_s), u"Düzenle"_s, this,
                               &TForm_kullanicilar::duzenle);
    B_Sil = bar->addAction(QIcon::fromTheme(u"list-remove-user"_s), u"Sil"_s, this, &TForm_kullanicilar::sil);

    G_kullanicilar = new DataGrid;
    G_kullanicilar->setObjectName(u"G_kullanicilar"_s);
    G_kullanicilar->setDataset(users);
    // Only these six fields become grid columns. The captions below are looked up by the same
    // field names, so a renamed field must change in both places.
    G_kullanicilar->setVisibleFields({u"loginname"_s, u"name"_s, u"yazma_izni"_s, u"KursiyerIzni"_s,
                                      u"MuhasebeIzni"_s, u"TeklifIzni"_s});
    G_kullanicilar->setColumnCaption(u"loginname"_s, u"Kullanıcı Adı"_s);
    G_kullanicilar->setColumnCaption(u"name"_s, u"Kullanıcı Adı Detaylı"_s);
    G_kullanicilar->setColumnCaption(u"yazma_izni"_s, u"Kısıtlı Kullanıcı Mı?"_s);
    G_kullanicilar->setColumnCaption(u"KursiyerIzni"_s, u"Kursiyer"_s);
    G_kullanicilar->setColumnCaption(u"MuhasebeIzni"_s, u"Muhasebe"_s);
    G_kullanicilar->setColumnCaption(u"TeklifIzni"_s, u"Teklif"_s);
    G_kullanicilar->setFilterRowVisible(false);

    cxDBTextEdit1 = new DbLineEdit(users, u"loginname"_s);
    E_UrunAdi = new QLineEdit;
    // This box is never filled from the record, so it always starts empty. Whatever is typed here
    // reaches the dataset only through UserRules::prepareSave in kaydet.
    E_UrunAdi->setEchoMode(QLineEdit::Password);
    E_UrunAdi->setPlaceholderText(u"değiştirmek için yazın"_s);
    cxDBTextEdit2 = new DbLineEdit(users, u"name"_s);
    cxDBImageComboBox1 = new DbComboBox;
    // Not editable, so the choice is limited to the two items given next.
    cxDBImageComboBox1->setEditable(false);
    cxDBImageComboBox1->setItems({u"Yönetici"_s, u"Kısıtlı"_s});
    cxDBImageComboBox1->bind(users, u"yazma_izni"_s);
    cxDBCheckBox1 = new DbCheckBox(u"Kurs"_s);
    cxDBCheckBox1->bind(users, u"KursiyerIzni"_s);
    cxDBCheckBox2 = new DbCheckBox(u"Muh"_s);
    cxDBCheckBox2->bind(users, u"MuhasebeIzni"_s);
    cxDBCheckBox3 = new DbCheckBox(u"Tekl"_s);
    cxDBCheckBox3->bind(users, u"TeklifIzni"_s);

    auto *form = new QFormLayout;
    form->addRow(u"Kullanıcı Adı *"_s, cxDBTextEdit1);
    form->addRow(u"Kullanıcı Şifresi *"_s, E_UrunAdi);
    form->addRow(u"Kullanıcı Adı Detaylı"_s, cxDBTextEdit2);
    form->addRow(u"Kısıtlı Kullanıcı Mı?"_s, cxDBImageComboBox1);
    auto *rights = new QHBoxLayout;
    rights->addWidget(cxDBCheckBox1);
    rights->addWidget(cxDBCheckBox2);
    rights->addWidget(cxDBCheckBox3);
    rights->addStretch();
    form->addRow(u"Erişim"_s, rights);
    // Explains the asterisks on the login name and password rows.
    auto *cxLabel7 = new QLabel(u"* Doldurulması zorunlu alan"_s);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    // Stretch factor 1 gives all extra height to the grid, so the form below keeps its natural
    // size.
    lay->addWidget(G_kullanicilar, 1);
    lay->addLayout(form);
    lay->addWidget(cxLabel7);
    resize(720, 520);
}

void TForm_kullanicilar::yeniKayit()
{
    // The password box is cleared and focus moved only when the new row was actually started. This
    // keeps text typed for the previous record out of the new one.
    if (m_dm.ZQuery_Users->append()) {
        E_UrunAdi->clear();
        cxDBTextEdit1->setFocus();
    }
}

void TForm_kullanicilar::duzenle()
{
    // The result is ignored here. kaydet tries edit again itself if the row is still not editing.
    m_dm.ZQuery_Users->edit();
}

void TForm_kullanicilar::kaydet()
{
    Dataset *users = m_dm.ZQuery_Users;
    // Saving works without pressing Düzenle first, because a row that is not editing is switched
    // to edit here. If that switch fails, nothing is checked or posted.
    if (!users->isEditing() && !users->edit())
        return;
    QString error;
    // prepareSave receives the dataset and the typed password. On false it fills error, the user
    // is warned, and the row stays in edit so the input can be corrected.
    if (!UserRules::prepareSave(*users, E_UrunAdi->text(), &error)) {
        AppMessages::warning(error, QString(), this);
        return;
    }
    // Only a successful post clears the password. After a failed post the text stays for another
    // try.
    if (users->post())
        E_UrunAdi->clear();
}

void TForm_kullanicilar::sil()
{
    Dataset *users = m_dm.ZQuery_Users;
    // A current row below zero means nothing is selected, for example in an empty grid. In that
    // case no question is asked and nothing is removed.
    if (users->currentRow() < 0)
        return;
    if (!AppMessages::ask(u"Seçili olan kayıt silinsin mi?"_s, MessageSink::Icon::Question, QString(), this))
        return;
    if (users->remove())
        AppMessages::info(u"Kayıt başarıyla silindi"_s, QString(), this);
}

void TForm_kullanicilar::closeEvent(QCloseEvent *e)
{
    // Closing the card saves nothing.
    m_dm.ZQuery_Users->cancel();
    // Clearing the box here means a reopened card starts with an empty password field.
    E_UrunAdi->clear();
    QDialog::closeEvent(e);
}
