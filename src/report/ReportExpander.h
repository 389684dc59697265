#pragma once

#include "data/Money.h"
#include "report/ReportContext.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Fills a template's placeholders from the datasets, texts and variables of a
// context, giving plain HTML for QTextDocument. Every value is HTML-escaped;
// pictures become resources ("vn7img:N") of the document, so the document never
// loads anything by itself.
class ReportExpander
{
public:
    // Stand-ins for the page number and count in page headers and footers; the
    // renderer puts the numbers in per page.
    static constexpr char16_t PageNumberMark = 0xE000;
    static constexpr char16_t PageCountMark = 0xE001;

    ReportExpander(ReportContext context, const QString &folder);

    QString expandBody(const QString &body);
    // Card sheets: one filled card per band row; a body without a band is one
    // card of the current rows.
    QStringList expandCards(const QString &body);
    // A page header or footer: no bands, but page numbers.
    QString expandPageSection(const QString &section);

    QHash<QString, QImage> images() const { return m_images; }
    QStringList warnings() const { return m_warnings; }

    static QString escape(const QString &text);

private:
    enum class Kind {
        Literal,
        Field,
        Sum,
        Count,
        RowNumber,
        PageNumber,
        PageCount,
        Today,
        Now,
        Variable,
        Text,
        Image
    };
    struct Token
    {
        Kind kind = Kind::Literal;
        QString text; // literal text, or the name of a variable / text object
        QString dataset;
        QString field;
        QString hint;
        QString imageKey;   // a picture file, resolved once
        QString imageAttrs; // the <img> attributes besides src
        QSizeF printed;     // its width and height in document units, 0 when not given
    };
    struct Row
    {
        const ReportDataset *dataset = nullptr;
        int row = -1;
        int number = 0;
    };

    // The body with its bands repeated, or, given `cards`, the band rows as cards.
    QString expand(const QString &body, QStringList *cards);
    QList<Token> parse(const QString &text);
    Token parseBracket(const QString &whole, const QString &inner);
    Token parseImage(const QString &tag);
    QString render(const QList<Token> &tokens, const Row &row, bool pageSection);
    QString fieldValue(const Token &t, const Row &row);
    QString imageTag(const Token &t, const Row &row);
    QString photoKey(const QByteArray &bytes, const QSizeF &printed);
    void decodeBandPhotos(const QList<Token> &tokens, const ReportDataset &ds);
    ReportDataset *dataset(const QString &name);
    Money sum(const QString &datasetName, const QString &field);
    QString addImage(const QImage &image);
    void warn(const QString &text);

    ReportContext m_context;
    QString m_folder;
    QHash<QString, QImage> m_images;
    QHash<QString, QString> m_fileImages; // file name -> resource key
    // Picture bytes of a field -> resource key, empty when they are no picture; the
    // same photo on many rows is decoded and embedded once.
    QHash<QByteArray, QString> m_photoKeys;
    QHash<QString, Money> m_sums;
    QStringList m_warnings;
};
