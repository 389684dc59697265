/*
 * Checks the application's message boxes. AppMessages::createBox builds a box whose title, icon,
 * button texts and width the table-driven test compares. MessageBoxSink and AppMessages::ask are
 * driven through real modal boxes. answerNextBox queues a zero-delay timer before the blocking
 * call, so the timer fires inside the box's own event loop, records the box's title and icon into
 * the caller's variables and presses the named button. The recorded values are read only after the
 * blocking call returns.
 */
#include "ui/AppMessages.h"
#include "ui/MessageBoxSink.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// Message boxes: the caption rule, the icons and the Turkish Yes/No buttons, and the
// answer a question returns.
class TestMessages : public QObject
{
    Q_OBJECT

    // Presses the button with this text on the next modal box that opens.
    static void answerNextBox(const QString &buttonText, QString *seenTitle, QMessageBox::Icon *seenIcon)
    {
        // A zero-delay single shot runs once control reaches an event loop, which here is the
        // modal loop of the box the caller opens next; the lambda copies the pointers, so the
        // variables they point to must outlive that box.
        QTimer::singleShot(0, [=] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // With no modal box open the lambda does nothing, and the caller's title and icon keep
            // their initial values.
            if (!box)
                return;
            *seenTitle = box->windowTitle();
            *seenIcon = box->icon();
            // Buttons are matched by exact text, so a renamed Tamam, Evet or Hayır label falls
            // through to the reject below.
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == buttonText) {
                    b->click();
                    return;
                }
            }
            // Rejecting when no button matches still closes the box, so a wrongly labelled box
            // makes a comparison fail instead of blocking the test forever.
            box->reject();
        });
    }

private Q_SLOTS:
    void boxCarriesCaptionIconAndButtons_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("boxIcon");
        QTest::addColumn<QStringList>("buttons");
        // Rows with an empty caption expect this application title as the window title; the row
        // with its own caption expects that caption instead.
        const QString app = u"Velunat Nefta 7 Programı V "_s;
        QTest::newRow("info, application title")
            << QString() << int(MessageSink::Icon::Information) << false << app
            << int(QMessageBox::Information) << QStringList{u"Tamam"_s};
        QTest::newRow("error") << QString() << int(MessageSink::Icon::Error) << false << app
                               << int(QMessageBox::Critical) << QStringList{u"Tamam"_s};
        QTest::newRow("question, own caption")
            << u"ÇIKIŞ"_s << int(MessageSink::Icon::Question) << true << u"ÇIKIŞ"_s
            << int(QMessageBox::Question) << QStringList{u"Evet"_s, u"Hayır"_s};
        QTest::newRow("warning question") << QString() << int(MessageSink::Icon::Warning) << true << app
                                          << int(QMessageBox::Warning) << QStringList{u"Evet"_s, u"Hayır"_s};
    }

    void boxCarriesCaptionIconAndButtons()
    {
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(bool, question);
        QFETCH(QString, title);
        QFETCH(int, boxIcon);
        QFETCH(QStringList, buttons);
        // The unique_ptr deletes the box at the end of each data row.
        std::unique_ptr<QMessageBox> box(
            AppMessages::createBox(u"Kayıt başarıyla silindi"_s, caption, MessageSink::Icon(icon), question));
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->text(), u"Kayıt başarıyla silindi"_s);
        QCOMPARE(int(box->icon()), boxIcon);
        QStringList texts;
        for (QAbstractButton *b : box->buttons())
            texts.append(b->text());
        // Both lists are sorted so the check ignores button order.
        texts.sort();
        buttons.sort();
        QCOMPARE(texts, buttons);
        // Wide enough for the caption, which a window manager would otherwise cut.
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QFont titleFont = box->font();
        titleFont.setBold(true);
        // The box must be at least the bold caption's width plus 100 pixels; a caption 60 pixels
        // wide needs a box of at least 160 pixels.
        QVERIFY2(box->width() >= QFontMetrics(titleFont).horizontalAdvance(title) + 100,
                 qPrintable(u"%1 px"_s.arg(box->width())));
        box->hide();
    }

    void questionReturnsTheAnswer_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Evet") << u"Evet"_s << true;
        QTest::newRow("Hayır") << u"Hayır"_s << false;
    }

    void questionReturnsTheAnswer()
    {
        QFETCH(QString, press);
        QFETCH(bool, answer);
        MessageBoxSink sink;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The timer is set before question() blocks; pressing Evet makes it return true and Hayır
        // false.
        answerNextBox(press, &title, &icon);
        QCOMPARE(sink.question(u"Seçili olan kayıt silinsin mi?"_s, QString(), MessageSink::Icon::Question),
                 answer);
        // An empty caption gives the application title.
        QCOMPARE(title, AppMessages::applicationTitle());
        QCOMPARE(icon, QMessageBox::Question);

        // Each single shot fires only once, so the second box needs a timer of its own.
        answerNextBox(press, &title, &icon);
        QCOMPARE(AppMessages::ask(u"Listeye Eklensin mi?"_s, MessageSink::Icon::Warning), answer);
        QCOMPARE(icon, QMessageBox::Warning);
    }

    void messageShowsAndReturns()
    {
        MessageBoxSink sink;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Even a plain message blocks until Tamam is pressed, and its own caption becomes the
        // title.
        answerNextBox(u"Tamam"_s, &title, &icon);
        sink.message(u"Eklenme Başarılı"_s, u"Kasa"_s, MessageSink::Icon::Information);
        QCOMPARE(title, u"Kasa"_s);
        QCOMPARE(icon, QMessageBox::Information);
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
