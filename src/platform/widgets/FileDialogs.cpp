#include "platform/widgets/FileDialogs.h"

#include <QDir>
#include <QFileInfo>

QStringList NameFilters(const QString& Filter) {
  QStringList Result;
  const QStringList Parts = Filter.split(QLatin1Char('|'));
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
  Dialog.setNameFilters(NameFilters(Filter));
  Prepare(Dialog);
  if (!FileName.isEmpty()) {
    // A name whose folder is gone opens with the bare name in the current folder.
    const QFileInfo Info(FileName);
    Dialog.selectFile(Info.dir().exists() ? Info.absoluteFilePath() : Info.fileName());
  }
  if (Dialog.exec() != QDialog::Accepted) return false;
  const QStringList Chosen = Dialog.selectedFiles();
  if (Chosen.isEmpty()) return false;
  FileName = Chosen.first();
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
