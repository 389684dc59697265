// vn7_bench_sms: the two bulk steps of the reminder screen. A "kaynaksms" batch of
// 2,000 recipients built and posted to a gateway on 127.0.0.1 (answering at once),
// against the same bytes written to a bare socket; and "Tümünü SMS Gönderilsin Yap"
// over a list of 2,000 trainees (ReminderLists::markAll, the list re-read) against
// 2,000 bare prepared UPDATEs by key in one transaction. Rounds alternate program,
// bare, program, bare; the report gives median wall and client CPU times and the load
// average before and after.
#include "data/DataModule.h"
#include "generator/BenchConnection.h"
#include "generator/BenchMeasure.h"
#include "messaging/ReminderLists.h"
#include "messaging/SmsGateway.h"
#include "messaging/SmsHttp.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Takes its own copy and sorts it. An empty list gives 0. Otherwise it returns the element at
// index size/2, which is the upper middle value for an even count.
double smsBenchMedian(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Reads a whole request (headers and Content-Length body) and answers "ID:1".
void smsBenchServe(QTcpServer &server)
{
    // Each accepted socket gets a heap buffer that is deleted when the socket is destroyed. The
    // socket itself is deleted after it disconnects.
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&server] {
        while (QTcpSocket *s = server.nextPendingConnection()) {
            auto *buffer = new QByteArray;
            QObject::connect(s, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, buffer] {
                *buffer += s->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const qsizetype at = buffer->toLower().indexOf("content-length:");
                const qint64 length =
                    at < 0 ? 0
                           : buffer->mid(at + 15, buffer->indexOf('\r', at) - at - 15).trimmed().toLongLong();
                if (buffer->size() < end + 4 + length)
                    return;
                // A fixed reply followed by a close. The bare client reads until that disconnect
                // and checks that the reply ends with ID:1.
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nID:1");
                s->disconnectFromHost();
            });
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"vn7_bench_sms"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Toplu SMS: 2.000 alıcılı paket ve 2.000 kursiyeri işaretleme."_s);
    parser.addHelpOption();
    BenchConnection::addOptions(parser);
    parser.addOption({u"tekrar"_s, u"Her durumun kaç kez ölçüleceği (medyan alınır)."_s, u"N"_s, u"7"_s});
    parser.addOption({u"alici"_s, u"Paketteki ve listedeki kişi sayısı."_s, u"N"_s, u"2000"_s});
    parser.process(app);

    BenchConnection conn;
    QString error;
    if (!conn.read(parser, &error)) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
        return 2;
    }
    QSqlDatabase db = conn.open(u"ZConnection1"_s, true, &error);
    if (!db.isOpen()) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(error));
        return 1;
    }
    const QString loadBefore = BenchMeasure::loadAverage();
    // Both values are at least 1; a non-numeric option reads as 0 and so becomes 1.
    const int repeats = qMax(1, parser.value(u"tekrar"_s).toInt());
    const int people = qMax(1, parser.value(u"alici"_s).toInt());
    TDataModule1 module;
    module.useConnection(db.connectionName());

    QTcpServer server;
    // Listens on a port the system picks, and the URL is built from that port.
    if (!server.listen(QHostAddress::LocalHost)) {
        std::fprintf(stderr, "HATA: yerel sunucu açılamadı\n");
        return 1;
    }
    smsBenchServe(server);
    const QUrl url(u"http://127.0.0.1:%1/gonder"_s.arg(server.serverPort()));
    // Phone numbers are "53" followed by 10000000 + i, so i = 0 gives 5310000000. Each number has
    // ten digits while i stays below 90000000.
    QList<SmsGateway::BatchItem> items;
    for (int i = 0; i < people; ++i)
        items.append(
            {u"53%1"_s.arg(10000000 + i), u"Sayin kursiyerimiz, yarin saat 10:00'da dersiniz vardir."_s});
    const SmsGateway::Account account{u"Kurs"_s, u"kurs01"_s, u"gizli"_s, u"KURS"_s};
    SmsHttp http;

    // The list: the first `people` trainees by key.
    QSqlQuery last(db);
    // Finds the key of the people-th trainee by key order. If fewer trainees exist, next() fails
    // and the bench exits with status 1. The list below then reads every key up to that one.
    if (!last.exec(u"SELECT id FROM kursiyerler ORDER BY id LIMIT 1 OFFSET %1"_s.arg(people - 1)) ||
        !last.next()) {
        std::fprintf(stderr, "HATA: %d kursiyer yok %s\n", people, qPrintable(last.lastError().text()));
        return 1;
    }
    const qint64 lastId = last.value(0).toLongLong();
    Dataset &list = *module.ZQuery_Kursiyerler;
    list.setSql(u"SELECT * FROM kursiyerler WHERE id <= :son ORDER BY id"_s);
    list.setParam(u"son"_s, lastId);
    if (!list.open()) {
        std::fprintf(stderr, "HATA: %s\n", qPrintable(list.lastError()));
        return 1;
    }
    // The keys are captured once, so the bare UPDATEs touch the same rows that markAll handles.
    QList<qint64> ids;
    for (int r = 0; r < list.recordCount(); ++r)
        ids.append(list.value(r, u"id"_s).toLongLong());
    // Shared by both marking cases and flipped after each success. In each round, the program
    // writes one value and the bare path writes the other, so every pass changes every row.
    bool evet = true;

    struct Case
    {
        const char *name;
        std::function<qint64()> run;
    };
    const QList<Case> cases{
        {"paket-program",
         [&] {
             const SmsHttp::Result r =
                 http.post(url, SmsGateway::kaynaksmsBatch(account, items, QDateTime::currentDateTime()),
                           SmsGateway::kaynaksmsContentType());
             return r.ok ? qint64(items.size()) : qint64(-1);
         }},
        {"paket-ciplak",
         [&] {
             // The same bytes, built the plainest way and written to a socket.
             QByteArray body =
                 "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\r<mainbody>\r<header>\r</header>\r<body>\r";
             for (const SmsGateway::BatchItem &it : std::as_const(items))
                 body += "<mp><msg><![CDATA[" + it.text.toLatin1() + "]]></msg><no>" + it.phone.toLatin1() +
                         "</no></mp>\r";
             body += "</body>\r</mainbody>\r";
             // A local event loop runs until the server closes the connection. The request is
             // written once the socket connects, and all reply bytes are collected.
             QTcpSocket s;
             s.connectToHost(QHostAddress::LocalHost, server.serverPort());
             QEventLoop loop;
             QByteArray answer;
             QObject::connect(&s, &QTcpSocket::connected, &loop, [&] {
                 s.write("POST /gonder HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\n\r\n" + body);
             });
             QObject::connect(&s, &QTcpSocket::readyRead, &loop, [&] { answer += s.readAll(); });
             QObject::connect(&s, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
             loop.exec();
             return answer.endsWith("ID:1") ? qint64(items.size()) : qint64(-1);
         }},
        {"isaretle-program",
         [&] {
             QString e;
             if (!ReminderLists::markAll(list, evet ? u"Evet"_s : u"Hayır"_s, &e)) {
                 std::fprintf(stderr, "HATA: %s\n", qPrintable(e));
                 return qint64(-1);
             }
             evet = !evet;
             return qint64(list.recordCount());
         }},
        {"isaretle-ciplak",
         [&] {
             // One statement is prepared and rebound for each key. The first failed UPDATE rolls
             // back the whole transaction and returns -1; otherwise everything is committed at
             // once.
             db.transaction();
             QSqlQuery q(db);
             q.prepare(u"UPDATE kursiyerler SET SmsGonderilsin = ? WHERE id = ?"_s);
             for (const qint64 id : std::as_const(ids)) {
                 q.addBindValue(evet ? u"Evet"_s : u"Hayır"_s);
                 q.addBindValue(id);
                 if (!q.exec()) {
                     db.rollback();
                     return qint64(-1);
                 }
             }
             db.commit();
             evet = !evet;
             return qint64(ids.size());
         }},
    };

    QHash<QString, QList<double>> wall, cpu;
    QHash<QString, qint64> rows;
    // There are repeats + 1 rounds, and round 0 is not recorded. For example, --tekrar 7 gives 8
    // rounds and 7 samples per case. Any case returning -1 ends the bench with status 1.
    for (int round = 0; round <= repeats; ++round) {
        for (const Case &c : cases) {
            QElapsedTimer t;
            const std::clock_t c0 = std::clock();
            t.start();
            const qint64 n = c.run();
            // nsecsElapsed keeps fractions of a millisecond. Client CPU time comes from the
            // std::clock difference taken around the same call.
            const double ms = t.nsecsElapsed() / 1e6;
            const double cpuMs = double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC;
            if (n < 0) {
                std::fprintf(stderr, "HATA: %s\n", c.name);
                return 1;
            }
            rows[QString::fromLatin1(c.name)] = n;
            if (round > 0) { // the first round warms the server
                wall[QString::fromLatin1(c.name)].append(ms);
                cpu[QString::fromLatin1(c.name)].append(cpuMs);
            }
        }
    }

    std::printf(
        "| Durum | Satır | Medyan ms | İstemci CPU ms | Çıplak yola oran |\n|---|---:|---:|---:|---:|\n");
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // The bare partner's name is the part before the first '-' plus "-ciplak", so
        // "paket-program" pairs with "paket-ciplak". A bare case divided by itself gives 1.00. The
        // divisor is at least 0.001 ms.
        const QString bare = name.section(u'-', 0, 0) + u"-ciplak"_s;
        std::printf("| %s | %lld | %.1f | %.1f | %.2f |\n", c.name, rows.value(name),
                    smsBenchMedian(wall.value(name)), smsBenchMedian(cpu.value(name)),
                    smsBenchMedian(wall.value(name)) / qMax(0.001, smsBenchMedian(wall.value(bare))));
    }
    // The batch is built once more here, outside the timed rounds, only to print its size.
    std::printf("\nPaket: %d alıcı, %lld bayt; %d tekrar.\n", people,
                qint64(SmsGateway::kaynaksmsBatch(account, items, QDateTime::currentDateTime()).size()),
                repeats);
    // The load average taken before the connection work is printed next to the one taken now,
    // along with the hardware thread count.
    std::printf("Yük ortalaması (1/5/15 dk): önce %s, sonra %s; %u çekirdek.\n", qPrintable(loadBefore),
                qPrintable(BenchMeasure::loadAverage()), std::thread::hardware_concurrency());
    return 0;
}
