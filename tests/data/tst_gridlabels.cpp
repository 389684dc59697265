/*
 * Opens every dataset of the data module against a fresh test database and checks that each column
 * header is a display label, not a raw field name. It then sets the joined instalment dataset on a
 * grid and checks that each listed field shows under exactly one header, the label its own table
 * gives it. initTestCase builds the module once, and each slot opens and closes the datasets it
 * uses.
 */
#include "data/DataModule.h"
#include "support/RecordingSink.h"
#include "support/TestDb.h"
#include "ui/DataGrid.h"

#include <QSet>
#include <QTreeView>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Grid headers are the columns' display labels, never their raw names, in every
// dataset of the data module and for columns joined in from other tables.
class TestGridLabels : public QObject
{
    Q_OBJECT
    QSqlDatabase m_db;
    RecordingSink m_sink;
    TDataModule1 *m = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        TestDb::recreate();
        m_db = TestDb::open();
        m = TestDb::dataModule(this, m_db, &m_sink);
    }

    void noRawNames()
    {
        // Names that are themselves the plain Turkish caption.
        const QSet<QString> plainWords{u"Saat"_s,  u"Tarih"_s, u"Notlar"_s, u"Ortalama"_s, u"Derece"_s,
                                       u"Giren"_s, u"Kalan"_s, u"Alacak"_s, u"Adet"_s,     u"Fiyat"_s};
        QStringList raw;
        for (Dataset *d : m->datasets()) {
            // A dataset without SQL has nothing to open and is skipped.
            if (d->sql().isEmpty())
                continue;
            QVERIFY2(d->open(), qPrintable(d->name() + u": "_s + d->lastError()));
            for (int c = 0; c < d->columnCount(); ++c) {
                const QString name = d->headerData(c, Qt::Horizontal, Dataset::FieldNameRole).toString();
                const QString header = d->headerData(c, Qt::Horizontal).toString();
                // An underscore in a header, or a header identical to its field name outside the
                // plain words, marks a raw name. All such names are gathered and reported together
                // in one failure.
                if (header.contains(u'_') || (header == name && !plainWords.contains(name)))
                    raw << d->name() + u'.' + name;
            }
            d->close();
        }
        QVERIFY2(raw.isEmpty(), qPrintable(raw.join(u", "_s)));
    }

    // The instalment list joins trainee, group and payment columns; each shows the label
    // its own table gives it.
    void instalmentGrid_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("header");
        QTest::newRow("payment note") << u"OAciklama"_s << u"Açıklama"_s;
        QTest::newRow("payment type") << u"OOdemeTuru"_s << u"Ödeme Türü"_s;
        QTest::newRow("payment key") << u"OKNo"_s << u"Ödeme No"_s;
        QTest::newRow("trainee name") << u"CuzdanAdiSoyadi"_s << u"Adı Soyadı"_s;
        QTest::newRow("trainee key") << u"id"_s << u"ID"_s;
        QTest::newRow("trainee's adding user") << u"Ekleyen_Kullanici"_s << u"Ekleyen Kullanıcı"_s;
        QTest::newRow("group key") << u"GKNo"_s << u"Grup No"_s;
        QTest::newRow("group period") << u"Devresi"_s << u"Devre No"_s;
        QTest::newRow("computed") << u"KacGunGecikti"_s << u"Kaç Gün Gecikti"_s;
        QTest::newRow("lookup") << u"lkp_GrpDevre"_s << u"Grup Devresi"_s;
    }
    void instalmentGrid()
    {
        QFETCH(QString, field);
        QFETCH(QString, header);
        Dataset *d = m->ZQuery_Taksitler_Carili;
        QVERIFY2(d->open(), qPrintable(d->lastError()));
        DataGrid grid;
        grid.setDataset(d);
        // Headers are read from the view's own model, so the check covers what the grid shows, not
        // just what the dataset reports.
        QAbstractItemModel *shown = grid.view()->model();
        QStringList headers;
        for (int c = 0; c < shown->columnCount(); ++c) {
            if (shown->headerData(c, Qt::Horizontal, Dataset::FieldNameRole).toString() == field)
                headers << shown->headerData(c, Qt::Horizontal).toString();
        }
        // Comparing against a one-item list fails both when the field is missing and when it
        // appears in more than one column.
        QCOMPARE(headers, QStringList{header});
        d->close();
    }
};

// QTEST_MAIN is used here, unlike the other tests, because DataGrid and QTreeView need a widget
// application.
QTEST_MAIN(TestGridLabels)
#include "tst_gridlabels.moc"
