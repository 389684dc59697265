/*
 * Builds the shared exam-list window and keeps it in step with an ExamListChoice, which owns the
 * list dataset, the programme list and the all-groups flag. Actions on the picker, the programme
 * list and the checkbox go to the choice first and then to sync(). sync() writes the choice's
 * state back into the controls under the m_syncing guard, so those writes do not come back as new
 * choices. The print buttons come from ExamListChoice::prints(kind); each one prepares the shared
 * ReportComponent through the choice and hands it to m_preview.
 */
#include "courses/screens/ExamListScreen.h"

#include "data/DataModule.h"
#include "report/ReportComponent.h"
#include "report/screens/ReportPreviewDialog.h"
#include "report/screens/TfrmRaporTasarimi.h"
#include "ui/AppMessages.h"
#include "ui/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ExamListScreen::ExamListScreen(TDataModule1 &dm, SessionValues &session, ReportComponent &report,
                               ExamListChoice::Kind kind, const QString &caption, const QString &gridCaption,
                               const QList<Column> &columns, QWidget *parent)
    : QWidget(parent, Qt::Window), m_choice(dm, session, kind), m_report(report)
{
    setWindowTitle(caption);
    // setPreview replaces this default.
    m_preview = [this](ReportComponent &r) { ReportPreviewDialog::preview(r, this); };

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Sınav Tarihi :"_s, this));
    m_exam = new QComboBox(this);
    m_exam->setObjectName(u"C_SinavTarihi"_s);
    m_exam->setMinimumWidth(260);
    top->addWidget(m_exam);
    m_allGroups = new QCheckBox(u"Tüm Gruplar"_s, this);
    m_allGroups->setChecked(true);
    top->addSpacing(16);
    top->addWidget(m_allGroups);
    m_options = new QWidget(this);
    auto *options = new QHBoxLayout(m_options);
    options->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_options);
    top->addStretch();

    m_programmeGroup = new QGroupBox(u" Listesi Alınacak Kurs Programını Seçiniz "_s, this);
    auto *programmeLayout = new QVBoxLayout(m_programmeGroup);
    m_programmes = new QListWidget(m_programmeGroup);
    m_programmes->setObjectName(u"L_Programlar"_s);
    programmeLayout->addWidget(m_programmes);

    auto *gridGroup = new QGroupBox(gridCaption, this);
    auto *gridLayout = new QVBoxLayout(gridGroup);
    m_grid = new DataGrid(gridGroup);
    m_grid->setDataset(m_choice.list());
    QStringList fields;
    for (const Column &c : columns) {
        fields.append(c.field);
        m_grid->setColumnCaption(c.field, c.caption);
    }
    // The other columns stay in the grid, hidden, for whoever shows them.
    m_grid->setVisibleFields(fields);
    // The footer shows the row count on the CuzdanAdiSoyadi column.
    m_grid->setFooterSummary(u"CuzdanAdiSoyadi"_s, DataGrid::SummaryKind::Count);
    m_grid->setFilterRowVisible(false);
    gridLayout->addWidget(m_grid);

    m_buttons = new QWidget(this);
    auto *buttons = new QVBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (const ExamListChoice::PrintDef &d : ExamListChoice::prints(kind)) {
        QPushButton *b = addButton(d.caption);
        // print() looks the button up here to relabel it while the report is being prepared.
        m_printButtons.insert(d.print, b);
        connect(b, &QPushButton::clicked, this, [this, p = d.print] { print(p); });
    }
    m_design = new QPushButton(u"&Rapor Tasarımı"_s, m_buttons);
    connect(m_design, &QPushButton::clicked, this, &ExamListScreen::openDesigner);
    buttons->addStretch();
    buttons->addWidget(m_design);

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_programmeGroup, 2);
    middle->addWidget(gridGroup, 5);
    middle->addWidget(m_buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);

    connect(m_exam, &QComboBox::activated, this, [this](int index) {
        const QVariant key = m_exam->itemData(index);
        // The "(Yok)" item at index 0 carries no data, so choosing it passes nullopt.
        chooseExam(key.isValid() ? std::optional<int>(key.toInt()) : std::nullopt);
    });
    connect(m_programmes, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row below 0 comes from clear() or from an unset current row, and neither chooses a
        // programme.
        if (m_syncing || row < 0)
            return;
        chooseProgramme(m_programmes->item(row)->data(Qt::UserRole).toInt());
    });
    connect(m_allGroups, &QCheckBox::toggled, this, [this](bool on) {
        if (m_syncing)
            return;
        m_choice.setAllGroups(on);
        sync();
    });

    resize(1100, 620);
    refreshExams();
    sync();
}

QPushButton *ExamListScreen::addButton(const QString &caption)
{
    auto *b = new QPushButton(caption, m_buttons);
    // Before the stretch that keeps "&Rapor Tasarımı" at the bottom.
    static_cast<QVBoxLayout *>(m_buttons->layout())->insertWidget(m_buttonCount++, b);
    return b;
}

void ExamListScreen::refreshExams()
{
    // The current exam is kept by its key. The "(Yok)" item has no data, so an invalid value means
    // no exam was picked.
    const QVariant chosen = m_exam->currentData();
    m_exam->clear();
    m_exam->addItem(ExamLists::noExamName());
    for (const ExamLists::Exam &e : ExamLists::examChoices(m_choice.dataModule())) {
        // A stored exam of that name means no exam as well.
        if (e.name != ExamLists::noExamName())
            m_exam->addItem(e.name, e.key);
    }
    const int index = chosen.isValid() ? m_exam->findData(chosen) : -1;
    // There are three outcomes. A chosen key that is found again keeps its new index. A chosen key
    // no longer listed gives -1, an empty picker. With no key chosen, findData is skipped and
    // qMax(-1, 0) = 0 selects "(Yok)".
    m_exam->setCurrentIndex(chosen.isValid() && index < 0 ? -1 : qMax(index, 0));
}

void ExamListScreen::chooseExam(std::optional<int> examKey)
{
    m_choice.chooseExam(examKey);
    // The picker is moved here because chooseExam is also called from outside the picker. A key
    // the picker lacks leaves it where it was.
    if (!examKey) {
        m_exam->setCurrentIndex(0);
    } else if (const int index = m_exam->findData(*examKey); index >= 0) {
        m_exam->setCurrentIndex(index);
    }
    sync();
}

void ExamListScreen::chooseProgramme(int code)
{
    m_choice.chooseProgramme(code);
    sync();
}

void ExamListScreen::sync()
{
    m_syncing = true;
    const auto done = qScopeGuard([this] { m_syncing = false; });
    const QList<ExamLists::Programme> &programmes = m_choice.programmes();
    // The list is rebuilt only when a code or a name differs at some position. Rebuilding it every
    // time would clear the current row.
    bool same = m_programmes->count() == programmes.size();
    for (int i = 0; same && i < programmes.size(); ++i)
        same = m_programmes->item(i)->data(Qt::UserRole).toInt() == programmes[i].code &&
               m_programmes->item(i)->text() == programmes[i].name;
    if (!same) {
        m_programmes->clear();
        for (const ExamLists::Programme &p : programmes) {
            auto *item = new QListWidgetItem(p.name, m_programmes);
            item->setData(Qt::UserRole, p.code);
        }
    }
    int current = -1;
    if (const auto chosen = m_choice.programme())
        current = int(programmes.indexOf(*chosen));
    m_programmes->setCurrentRow(current);
    m_programmeGroup->setEnabled(m_choice.programmeListEnabled());
    m_allGroups->setChecked(m_choice.allGroups());
    // The all-groups box applies only while no programme is chosen, so it hides as soon as one is.
    m_allGroups->setVisible(!m_choice.programme());
}

void ExamListScreen::print(Print print)
{
    QPushButton *button = m_printButtons.value(print);
    // The caption is read before relabelling so the guard can put it back. A Print with no button
    // skips both.
    const QString caption = button ? button->text() : QString();
    if (button)
        button->setText(u"..."_s);
    // The caption comes back however the print ends.
    const auto restore = qScopeGuard([button, caption] {
        if (button)
            button->setText(caption);
    });
    // singleCard() lets a subclass ask for the current card only; the base class returns false.
    if (m_choice.prepare(m_report, print, singleCard()) == ExamListChoice::Outcome::NeedsProgramme) {
        AppMessages::warning(ExamListChoice::needsProgrammeMessage(), QString(), this);
        return;
    }
    // A missing template previews empty, as every print does.
    m_preview(m_report);
}

void ExamListScreen::openDesigner()
{
    // The designer edits the template the last print loaded, so one must be loaded.
    if (!m_report.isTemplateLoaded()) {
        AppMessages::info(u"Tasarlanacak bir rapor yok. Önce bir rapor görüntüleyin; "
                          u"Rapor Tasarımı son görüntülenen raporun şablonunu açar."_s,
                          QString(), this);
        return;
    }
    TfrmRaporTasarimi designer(m_report, this);
    designer.exec();
}

void ExamListScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_placed limits sizing and placing to the first show. Later shows keep the window where the
    // user left it.
    if (m_placed)
        return;
    m_placed = true;
    // Centred over the main window, and never larger than the screen.
    const QScreen *s = screen();
    const QRect available = s ? s->availableGeometry() : QRect();
    if (available.isValid())
        resize(size().boundedTo(available.size() - QSize(16, 40)));
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect frame = frameGeometry();
    frame.moveCenter(owner ? owner->frameGeometry().center() : available.center());
    if (available.isValid()) {
        // last is the furthest top-left that keeps the frame inside. With the area spanning x 0 to
        // 1919 and a frame 1100 wide, last.x is 820, so left is clamped to 0..820. qMax keeps the
        // range valid when the frame is wider than the area.
        const QPoint last = available.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height());
        frame.moveLeft(qBound(available.left(), frame.left(), qMax(available.left(), last.x())));
        frame.moveTop(qBound(available.top(), frame.top(), qMax(available.top(), last.y())));
    }
    move(frame.topLeft());
}
