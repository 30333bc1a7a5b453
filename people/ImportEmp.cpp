/*
 * Lets the user match CSV columns to employee fields, shows what would come of it, and runs the
 * import. The constructor guesses a mapping and builds one combo box per field; a change of a box
 * edits the mapping and calls recheck, which recomputes the check and refills the preview, the
 * problem list and the summary. import hands over the check made last, so mapping and check must
 * stay in step. Run picks the file, shows the window and reports whether it was accepted.
 */
#include "people/ImportEmp.h"

#include "program/DialogButtons.h"
#include "program/context.h"
#include "program/status_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kPreviewRows = 10;

QString DelimiterName(QChar c) {
    return c == u'\t'  ? QStringLiteral("tab")
           : c == u';' ? QStringLiteral("semicolon")
                       : QStringLiteral("comma");
}

}  // namespace

ImportEmp::ImportEmp(Context& ctx, CsvTable csv, const QString& file, QWidget* parent)
    : QDialog(parent), ctx_(ctx), csv_(std::move(csv)) {
    setObjectName(QStringLiteral("ImportEmp"));
    setWindowTitle(QStringLiteral("Import Employees"));
    // The guess comes before the boxes are built, since each takes its starting entry from it.
    mapping_ = GuessMapping(csv_.header);

    auto* source = new QLabel(QStringLiteral("%1: %2 rows, %3, %4-separated")
                                  .arg(QDir::toNativeSeparators(QFileInfo(file).fileName()))
                                  .arg(csv_.rows.size())
                                  .arg(csv_.encoding, DelimiterName(csv_.delimiter)),
                              this);
    source->setObjectName(QStringLiteral("lblSource"));
    source->setWordWrap(true);

    // One choice of column per field; "(Employee Defaults)" leaves it to them.
    auto* fields = new QWidget;
    auto* form = new QFormLayout(fields);
    for (int f = 0; f < kImportFields; ++f) {
        const auto field = static_cast<ImportField>(f);
        auto* combo = new QComboBox(fields);
        combo->setObjectName(QStringLiteral("cboField_%1").arg(ImportFieldKey(field)));
        combo->addItem(QStringLiteral("(Employee Defaults)"), -1);
        // A column with an empty heading is listed by its one-based number, so the first reads
        // "Column 1".
        for (qsizetype c = 0; c < csv_.header.size(); ++c)
            combo->addItem(csv_.header[c].isEmpty() ? QStringLiteral("Column %1").arg(c + 1) : csv_.header[c],
                           static_cast<int>(c));
        // Entry 0 is the defaults entry, so column c sits at entry c + 1: an unmapped field (-1)
        // selects entry 0, column 2 selects entry 3.
        combo->setCurrentIndex(mapping_[field] + 1);
        combo->setAccessibleName(ImportFieldName(field));
        // The width follows a minimum of 16 characters instead of the longest entry, so a long
        // heading cannot widen the box.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(16);
        auto* label = new QLabel(ImportFieldName(field) + u':', fields);
        label->setBuddy(combo);
        form->addRow(label, combo);
        columns_.push_back(combo);
        // Connected after the starting entry is set, so that building the boxes triggers no
        // recheck.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, field, combo](int) {
            const int column = combo->currentData().toInt();
            // A column fills one field: the field that had it gives it up.
            if (column >= 0) {
                // If the first field has column 2 and the user picks column 2 for another, the
                // first goes back to -1 and its box to entry 0.
                for (int other = 0; other < kImportFields; ++other) {
                    if (other != static_cast<int>(field) &&
                        mapping_.column[static_cast<size_t>(other)] == column) {
                        mapping_.column[static_cast<size_t>(other)] = -1;
                        // Without the blocker the other box's change would run this handler too,
                        // rechecking while the mapping is only half updated.
                        const QSignalBlocker quiet(columns_[static_cast<size_t>(other)]);
                        columns_[static_cast<size_t>(other)]->setCurrentIndex(0);
                    }
                }
            }
            mapping_[field] = column;
            recheck();
        });
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrFields"));
    scroll->setWidget(fields);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal bar off, the area must be as wide as the fields, the vertical bar and
    // both frame edges together, or the boxes could be cut off at the right.
    scroll->setMinimumWidth(fields->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
                            2 * scroll->frameWidth());
    auto* mappingBox = new QGroupBox(QStringLiteral("Fields and Columns"), this);
    (new QVBoxLayout(mappingBox))->addWidget(scroll);

    preview_ = new QTableWidget(this);
    preview_->setObjectName(QStringLiteral("grdPreview"));
    preview_->setAccessibleName(QStringLiteral("Preview of the first rows"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->verticalHeader()->setVisible(false);
    auto* previewLabel = new QLabel(QStringLiteral("Pre&view of the first rows:"), this);
    previewLabel->setBuddy(preview_);

    problems_ = new QListWidget(this);
    problems_->setObjectName(QStringLiteral("lstProblems"));
    problems_->setAccessibleName(QStringLiteral("Problems"));
    problems_->setUniformItemSizes(true);
    auto* problemsLabel = new QLabel(QStringLiteral("P&roblems:"), this);
    problemsLabel->setBuddy(problems_);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("lblSummary"));
    summary_->setWordWrap(true);

    skip_ = new QCheckBox(QStringLiteral("&Skip the rows with problems"), this);
    skip_->setObjectName(QStringLiteral("chkSkip"));

    auto* right = new QVBoxLayout;
    right->addWidget(previewLabel);
    right->addWidget(preview_, 2);
    right->addWidget(problemsLabel);
    right->addWidget(problems_, 2);
    right->addWidget(summary_);
    right->addWidget(skip_);
    auto* body = new QHBoxLayout;
    body->addWidget(mappingBox, 0);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addLayout(body, 1);
    layout->addLayout(OkCancelButtons(
        this,
        [this](int index) {
            if (index == 0)
                import();
            else
                reject();
        },
        QStringLiteral("&Import")));
    // Fills the window for the guessed mapping; it uses preview_, problems_, summary_ and skip_,
    // so all four must exist by now.
    recheck();
    resize(900, 600);
}

bool ImportEmp::Run(Context& ctx, QWidget* parent) {
    QString file;
    std::optional<CsvTable> csv = AskImportFile(ctx, &file);
    if (!csv)
        return false;
    ImportEmp dialog(ctx, std::move(*csv), file, parent);
    return dialog.exec() == QDialog::Accepted;
}

void ImportEmp::recheck() {
    ctx_.status.setBusy(true);
    // import later passes on check_; the preview serves the grid alone and is not kept.
    check_ = CheckImport(ctx_.t, csv_, mapping_);
    const ImportPreview preview = PreviewImport(csv_, mapping_, kPreviewRows);
    ctx_.status.setBusy(false);

    // clear removes items and headings but leaves the row and column counts, so both are set anew.
    preview_->clear();
    preview_->setColumnCount(static_cast<int>(preview.fields.size()));
    preview_->setRowCount(static_cast<int>(preview.rows.size()));
    QStringList headings;
    for (const ImportField f : preview.fields)
        headings << ImportFieldName(f);
    preview_->setHorizontalHeaderLabels(headings);
    for (size_t r = 0; r < preview.rows.size(); ++r) {
        for (qsizetype c = 0; c < preview.rows[r].size(); ++c)
            preview_->setItem(static_cast<int>(r), static_cast<int>(c),
                              new QTableWidgetItem(preview.rows[r][c]));
    }
    preview_->resizeColumnsToContents();

    problems_->clear();
    for (const ImportProblem& p : check_.problems)
        problems_->addItem(p.text());
    // Problems that were counted but not listed share one closing line: 40 of them read "... and
    // 40 more problems."
    if (check_.unlistedProblems > 0)
        problems_->addItem(QStringLiteral("... and %1 more problems.").arg(check_.unlistedProblems));
    const auto rows = [](size_t n) {
        return n == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(n);
    };
    // With 12 records and 1 bad row this reads "12 rows ready to import; 1 row with problems."
    summary_->setText(check_.badRows == 0
                          ? QStringLiteral("%1 ready to import.").arg(rows(check_.records.size()))
                          : QStringLiteral("%1 ready to import; %2 with problems.")
                                .arg(rows(check_.records.size()), rows(static_cast<size_t>(check_.badRows))));
    // Disabling the box keeps its tick, so the choice is still there when a later mapping brings
    // bad rows again.
    skip_->setEnabled(check_.badRows > 0);
}

void ImportEmp::import() {
    // The window closes only when ImportCommand reports success; otherwise it stays open for
    // another try.
    if (ImportCommand(ctx_, check_, skip_->isChecked()))
        accept();
}

}  // namespace qv
