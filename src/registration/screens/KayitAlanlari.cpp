/*
 * Builds the registration form's data-aware editors: each factory names the widget after its
 * column, binds it to the one shared dataset and passes it through track, so every editor's own
 * edited signal is re-emitted as this object's single edited signal. Static helpers lay editors
 * out side by side, in titled form groups and behind clickable captions, and bakiyeSatirlari
 * assembles the fee summary rows from money editors made by the same factories.
 */
#include "registration/screens/KayitAlanlari.h"

#include "data/Dataset.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMemo.h"
#include "ui/DbMoneyEdit.h"
#include "ui/DbSpinBox.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

KayitAlanlari::KayitAlanlari(Dataset *dataset, QObject *parent) : QObject(parent), m_dataset(dataset) {}

// Works for any editor type that declares an edited signal; the signal is connected to this
// object's signal directly, and the widget is returned so each factory can end with it.
template <class W> W *KayitAlanlari::track(W *w)
{
    connect(w, &W::edited, this, &KayitAlanlari::edited);
    return w;
}

DbLineEdit *KayitAlanlari::line(const QString &field)
{
    auto *e = new DbLineEdit;
    e->setObjectName(field);
    e->bind(m_dataset, field);
    return track(e);
}

DbLineEdit *KayitAlanlari::digits(const QString &field)
{
    DbLineEdit *e = line(field);
    // Added only when the editor has no validator yet, so an existing one is kept; the pattern
    // accepts zero or more ASCII digits, so an empty box is valid.
    if (!e->validator())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    return e;
}

DbComboBox *KayitAlanlari::choice(const QString &field, const QStringList &items, bool editable)
{
    auto *c = new DbComboBox;
    c->setObjectName(field);
    c->setItems(items);
    c->setEditable(editable);
    c->bind(m_dataset, field);
    return track(c);
}

DbDateEdit *KayitAlanlari::date(const QString &field)
{
    auto *d = new DbDateEdit;
    d->setObjectName(field);
    d->bind(m_dataset, field);
    return track(d);
}

DbMemo *KayitAlanlari::memo(const QString &field, int lines)
{
    auto *m = new DbMemo;
    m->setObjectName(field);
    m->bind(m_dataset, field);
    // Height is lines times the font's line spacing plus 12 pixels; for example a 16-pixel line
    // spacing and the default 3 lines give 60 pixels.
    m->setFixedHeight(QFontMetrics(m->font()).lineSpacing() * lines + 12);
    return track(m);
}

DbMoneyEdit *KayitAlanlari::money(const QString &field)
{
    auto *m = new DbMoneyEdit;
    m->setObjectName(field);
    m->bind(m_dataset, field);
    m->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return track(m);
}

DbCheckBox *KayitAlanlari::check(const QString &field, const QString &text)
{
    auto *c = new DbCheckBox(text);
    c->setObjectName(field);
    c->bind(m_dataset, field);
    return track(c);
}

DbSpinBox *KayitAlanlari::number(const QString &field, int minimum, int maximum)
{
    auto *s = new DbSpinBox;
    s->setObjectName(field);
    s->setValueRange(minimum, maximum);
    s->bind(m_dataset, field);
    return track(s);
}

DbLookupComboBox *KayitAlanlari::lookup(const QString &field, Dataset *lookup, const QString &key,
                                        const QString &text)
{
    auto *c = new DbLookupComboBox;
    c->setObjectName(field);
    c->setLookup(lookup, key, text);
    c->bind(m_dataset, field);
    return track(c);
}

// The container's row layout has no margins, so the pair lines up with single editors; the
// stretches share spare width, so 1 and 2 give b two thirds of it.
QWidget *KayitAlanlari::pair(QWidget *a, QWidget *b, int stretchA, int stretchB)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, stretchA);
    l->addWidget(b, stretchB);
    return w;
}

QGroupBox *KayitAlanlari::group(const QString &title, QFormLayout **form)
{
    auto *g = new QGroupBox(title);
    auto *f = new QFormLayout(g);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Tight rows, so a whole page fits under a 768-pixel screen's title bar.
    f->setVerticalSpacing(4);
    f->setContentsMargins(8, 6, 8, 6);
    *form = f;
    return g;
}

QStringList KayitAlanlari::evetHayir()
{
    return {u"Evet"_s, u"Hayır"_s};
}

QPushButton *KayitAlanlari::tiklanirEtiket(const QString &text)
{
    auto *b = new QPushButton(text);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // Flat, pointing-hand and underlined, right-aligned text make the button read as a link-like
    // caption beside its field in a form row.
    b->setStyleSheet(u"QPushButton { text-align: right; text-decoration: underline; padding: 0 2px; }"_s);
    return b;
}

std::pair<QPushButton *, QPushButton *> KayitAlanlari::bakiyeSatirlari(KayitAlanlari &a, QFormLayout *f,
                                                                       QFormLayout *second)
{
    // Every figure except Pesinat goes through this lambda and is read-only; Pesinat stays
    // editable.
    const auto readOnly = [&a](const QString &field) {
        DbMoneyEdit *m = a.money(field);
        m->setReadOnly(true);
        return m;
    };
    f->addRow(u"Toplam Kurs Ücreti :"_s, readOnly(u"calc2ToplamUcret"_s));
    DbMoneyEdit *pesinat = a.money(u"Pesinat"_s);
    pesinat->setToolTip(u"Peşinat, Toplam Ödenen'in içindedir."_s);
    f->addRow(u"Peşinat :"_s, pesinat);
    f->addRow(u"Toplam Ödenen :"_s, readOnly(u"calc2ToplamOdenen"_s));
    // With second given, the remaining and urgent rows go there; the first three rows always stay
    // in the first form.
    if (second)
        f = second;
    QPushButton *kalan = tiklanirEtiket(u"Kalan Kurs Ücreti :"_s);
    f->addRow(kalan, readOnly(u"calc2ToplamKalan"_s));
    QPushButton *acil = tiklanirEtiket(u"Acil Öde. Gereken :"_s);
    acil->setToolTip(u"Bugün dahil acil ödenmesi gereken tutarı gösterir."_s);
    DbMoneyEdit *acilTutar = readOnly(u"calc2AcilOdenmesiGereken"_s);
    // The caption and the amount show the same tooltip, so hovering either explains the urgent
    // figure.
    acilTutar->setToolTip(acil->toolTip());
    f->addRow(acil, acilTutar);
    return {kalan, acil};
}
