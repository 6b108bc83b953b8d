#pragma once
// File choosers that remember the name last chosen in them and open with it
// the next time; a cancelled chooser keeps its name. The filter is written
// as "description|pattern", pairs joined by "|", patterns within a pair by ";".
#include <QFileDialog>
#include <QString>
#include <QStringList>

class QAbstractProxyModel;
class QObject;
class QWidget;

// The user's desktop, or the home folder where there is no desktop folder:
// where the choosers start.
QString UserFolder();

// The name filters of a chooser from "description|pattern|...": a
// description that already shows its pattern in brackets is kept as it is.
QStringList NameFilters(const QString& Filter);

// A file's size as the chooser shows it, in Slovak: "1 bajt", "172 bajtov",
// "2,00 KiB".
QString SlovakFileSize(qint64 Bytes);

// Over a chooser's file model: the size and date columns in Slovak, where
// Qt writes them in the system's language. (The type column follows the
// default locale, which InstallQtTranslations makes Slovak.)
QAbstractProxyModel* NewSlovakFileDetails(QObject* Parent);

class TFileDialog {
 public:
  virtual ~TFileDialog() = default;

  QString Filter;
  QString FileName;  // full path, as last chosen (or preset)
  // The pair of Filter chosen last (or preset), counted from 0; the chooser
  // opens with it.
  int FilterIndex = 0;

  // Shows the chooser over Parent; true when the user chose a file, whose
  // name is then in FileName.
  bool Execute(QWidget* Parent);

 protected:
  virtual void Prepare(QFileDialog& Dialog) const = 0;
};

// Opening: any name may be chosen, also one that names no file.
class TOpenDialog : public TFileDialog {
 protected:
  void Prepare(QFileDialog& Dialog) const override;
};

// Saving: no default extension and no overwrite question of its own.
class TSaveDialog : public TFileDialog {
 protected:
  void Prepare(QFileDialog& Dialog) const override;
};
