/*
 * Puts a send button and a delivery-state button into a detail grid for each SMS kind it is given,
 * in that kind's answer and state columns. A click on one of those cells, or activating the grid
 * on one, goes to sending or to a state query for the matching kind. Each action builds a fresh
 * sender from the data module's message sink, this widget's HTTP client, the session's SMS firm
 * and SMS settings loaded from the database. Sending also reads the trainee and institution rows
 * for the message signature.
 */
#include "registration/screens/KayitSmsDugmeleri.h"

#include "data/DataModule.h"
#include "messaging/SmsHttp.h"
#include "session/Oturum.h"
#include "ui/DataGrid.h"

using namespace Qt::StringLiterals;

namespace {

// Gives the captions for one kind, send cell first and state cell second. Every kind other than
// the two instalment kinds gets the generic pair.
std::pair<QString, QString> kayitSmsCaptions(RecordSms::Kind kind)
{
    switch (kind) {
    case RecordSms::Kind::InstalmentOverdue:
        return {u"Gönder"_s, u"Durum ?"_s};
    case RecordSms::Kind::InstalmentPaid:
        return {u"SMS Öde.Getirdi"_s, u"SMS Öde.Getirdi Dur."_s};
    default:
        return {u"SMS Gönder"_s, u"SMS Durum ?"_s};
    }
}

} // namespace

KayitSmsDugmeleri::KayitSmsDugmeleri(TDataModule1 &dm, DataGrid *grid, Dataset *rows,
                                     const QList<RecordSms::Kind> &kinds, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_grid(grid), m_rows(rows), m_kinds(kinds),
      m_http(std::make_unique<SmsHttp>())
{
    setObjectName(u"SmsDugmeleri"_s);
    // The buttons sit in the rows they act on: the answer and state cells.
    hide();
    // Without a grid there are no cells to decorate and no signals to connect, so the widget stays
    // an empty, hidden holder.
    if (!m_grid)
        return;
    for (const RecordSms::Kind kind : kinds) {
        const auto [send, state] = kayitSmsCaptions(kind);
        const RecordSms::Columns cols = RecordSms::columnsOf(kind);
        m_grid->setCellButton(cols.answer, send);
        m_grid->setCellButton(cols.state, state);
    }
    connect(m_grid, &DataGrid::cellButtonClicked, this,
            [this](int, const QString &field) { hucreSecildi(field); });
    // Activation uses the grid's current field, so it acts only when the focused column is an
    // answer or state column of one of the kinds.
    connect(m_grid, &DataGrid::activated, this, [this] { hucreSecildi(m_grid->currentField()); });
}

KayitSmsDugmeleri::~KayitSmsDugmeleri() = default;

RecordSms::Sender KayitSmsDugmeleri::sender()
{
    // Settings are loaded again on every call, so a changed firm or SMS setting takes effect at
    // the next button press.
    RecordSms::Sender s(*m_dm.messageSink(), *m_http);
    s.setFirm(oturum().SMS_FIRMASI);
    s.setDefinitions(SmsSettings::load(m_dm, oturum().VtSifre));
    return s;
}

bool KayitSmsDugmeleri::gonder(RecordSms::Kind kind)
{
    Dataset &trainee = *m_dm.ZQuery_Kursiyerler;
    Dataset &kurum = *m_dm.ZQuery_Kurum;
    // When ZQuery_Kurum is closed, the institution text and phone are empty strings and the
    // message is still sent with the trainee's salutation and name.
    const RecordSms::Signature sig{trainee.text(u"SMS_HitapCumlesi"_s), trainee.text(u"CuzdanAdiSoyadi"_s),
                                   kurum.isOpen() ? kurum.text(u"SMS_Kurum_Bilgisi"_s) : QString(),
                                   kurum.isOpen() ? kurum.text(u"KKurumTelefonu1"_s) : QString()};
    return sender().send(kind, *m_rows, trainee, sig);
}

bool KayitSmsDugmeleri::durumSor(RecordSms::Kind kind)
{
    return sender().askState(kind, *m_rows);
}

void KayitSmsDugmeleri::hucreSecildi(const QString &field)
{
    // Fields are compared case-insensitively, and every kind is checked without stopping, so a
    // column shared by two kinds would act for both.
    for (const RecordSms::Kind kind : std::as_const(m_kinds)) {
        const RecordSms::Columns cols = RecordSms::columnsOf(kind);
        if (field.compare(cols.answer, Qt::CaseInsensitive) == 0)
            gonder(kind);
        else if (field.compare(cols.state, Qt::CaseInsensitive) == 0)
            durumSor(kind);
    }
}
