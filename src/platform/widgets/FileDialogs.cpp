/*
 * Runs the open and save choosers and supplies their Slovak texts. Execute builds a fresh dialog
 * on each call, loads it from the object's filter, index and name, lets the subclass's Prepare set
 * the mode, and writes the choice back only after acceptance. The dialog's file list goes through
 * a proxy that rewords the size and date cells.
 */
#include "platform/widgets/FileDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStandardPaths>

#include "platform/core/SlovakCount.h"

namespace {

const QLocale Slovak(QLocale::Slovak, QLocale::Slovakia);

class TSlovakFileDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& Index, int Role) const override {
    // The file model's columns: name, size, type, date.
    enum { SizeColumn = 1, DateColumn = 3 };
    // Null when the source is unset or another kind of model; each cell then falls through to the
    // plain proxy answer.
    const auto* Files = dynamic_cast<const QFileSystemModel*>(sourceModel());
    if (Role == Qt::DisplayRole && Files != nullptr && Index.isValid()) {
      // The file model understands only its own indexes, so the proxy's index is mapped before any
      // query.
      const QModelIndex File = mapToSource(Index);
      if (Index.column() == SizeColumn)
        return Files->isDir(File) ? QString() : SlovakFileSize(Files->size(File));
      if (Index.column() == DateColumn)
        return Slovak.toString(Files->lastModified(File), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(Index, Role);
  }
};

}  // namespace

// 1023 is still counted in bytes with the noun form chosen by CountOf; 1024 is the first value the
// locale formats.
QString SlovakFileSize(qint64 Bytes) {
  // Qt's Slovak unit for bytes does not agree with the number.
  return Bytes < 1024 ? QString::fromStdString(CountOf(Bytes, NounByte)) : Slovak.formattedDataSize(Bytes);
}

QAbstractProxyModel* NewSlovakFileDetails(QObject* Parent) { return new TSlovakFileDetails(Parent); }

QString UserFolder() {
  const QString Desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return QFileInfo(Desktop).isDir() ? Desktop : QDir::homePath();
}

QStringList NameFilters(const QString& Filter) {
  QStringList Result;
  const QStringList Parts = Filter.split(QLatin1Char('|'));
  // Takes the parts in pairs: "Text|*.txt;*.md" gives "Text (*.txt *.md)". A last part without a
  // partner is dropped, so an empty Filter gives an empty list.
  for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
    const QString Description = Parts[I].trimmed();
    QString Patterns = Parts[I + 1].trimmed();
    Patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString Shown = QStringLiteral("(") + Patterns + QStringLiteral(")");
    Result << (Description.endsWith(Shown) ? Description : Description + QLatin1Char(' ') + Shown);
  }
  return Result;
}

bool TFileDialog::Execute(QWidget* Parent) {
  QFileDialog Dialog(Parent);
  // Qt's own chooser, not the desktop's: it speaks Slovak like the program,
  // where the desktop's would speak the system's language.
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The dialog is the proxy's parent and deletes it.
  Dialog.setProxyModel(NewSlovakFileDetails(&Dialog));
  const QStringList Filters = NameFilters(Filter);
  Dialog.setNameFilters(Filters);
  // Index 0 needs no call, as the first filter is preselected; an index out of range also leaves
  // that one.
  if (FilterIndex > 0 && FilterIndex < Filters.size()) Dialog.selectNameFilter(Filters[FilterIndex]);
  Prepare(Dialog);
  if (!FileName.isEmpty()) {
    // A name whose folder is gone opens with the bare name in the current folder.
    const QFileInfo Info(FileName);
    Dialog.selectFile(Info.dir().exists() ? Info.absoluteFilePath() : Info.fileName());
  }
  // Returning before the assignments below keeps the earlier name and index.
  if (Dialog.exec() != QDialog::Accepted) return false;
  const QStringList Chosen = Dialog.selectedFiles();
  if (Chosen.isEmpty()) return false;
  FileName = Chosen.first();
  // A filter not found gives -1, which becomes 0.
  FilterIndex = qMax(0, int(Filters.indexOf(Dialog.selectedNameFilter())));
  return true;
}

void TOpenDialog::Prepare(QFileDialog& Dialog) const {
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  Dialog.setFileMode(QFileDialog::AnyFile);
}

void TSaveDialog::Prepare(QFileDialog& Dialog) const {
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setOption(QFileDialog::DontConfirmOverwrite);
}
