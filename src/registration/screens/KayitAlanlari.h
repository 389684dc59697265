#pragma once

#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMemo.h"
#include "ui/DbMoneyEdit.h"
#include "ui/DbSpinBox.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <utility>

class Dataset;
class QFormLayout;
class QPushButton;
class QGroupBox;
class QWidget;

// Makes the registration form's bound editors over one dataset and reports every
// user edit through one signal, so one rule enables "Kaydet" for all of them.
class KayitAlanlari : public QObject
{
    Q_OBJECT
public:
    KayitAlanlari(Dataset *dataset, QObject *parent = nullptr);
    Dataset *dataset() const { return m_dataset; }

    DbLineEdit *line(const QString &field);
    // Text columns that hold digits (phones, identity numbers).
    DbLineEdit *digits(const QString &field);
    DbComboBox *choice(const QString &field, const QStringList &items, bool editable = false);
    DbDateEdit *date(const QString &field);
    DbMemo *memo(const QString &field, int lines = 3);
    DbMoneyEdit *money(const QString &field);
    DbCheckBox *check(const QString &field, const QString &text);
    DbSpinBox *number(const QString &field, int minimum = 0, int maximum = 999999);
    DbLookupComboBox *lookup(const QString &field, Dataset *lookup, const QString &key, const QString &text);

    // Two editors side by side under one caption.
    static QWidget *pair(QWidget *a, QWidget *b, int stretchA = 1, int stretchB = 1);
    // A titled group with a form layout.
    static QGroupBox *group(const QString &title, QFormLayout **form);

    static QStringList evetHayir();
    // The five fee figures with their clickable captions ("Kalan Kurs Ücreti :" and
    // "Acil Öde. Gereken :" are returned, in that order).
    // The remaining and urgent rows go into `second` when it is given.
    static std::pair<QPushButton *, QPushButton *> bakiyeSatirlari(KayitAlanlari &a, QFormLayout *form,
                                                                   QFormLayout *second = nullptr);
    // A caption that acts when clicked.
    static QPushButton *tiklanirEtiket(const QString &text);

Q_SIGNALS:
    void edited();

private:
    template <class W> W *track(W *w);

    Dataset *m_dataset;
};
