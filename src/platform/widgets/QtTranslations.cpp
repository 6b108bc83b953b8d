#include "platform/widgets/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

const char* const QtCatalogueName = "massspringQtCatalogue";
const char* const OwnTextsName = "massspringOwnTexts";

// Texts Qt shows whose Slovak form its catalogue gets wrong or lacks.
struct TOwnText {
  const char* Context;
  const char* Source;
  const char* Slovak;
};
const TOwnText OwnTexts[] = {
    // The catalogue drops the space of "Show ", so the file chooser's
    // header menu reads "ZobraziťTyp".
    {"QFileDialog", "Show ", "Zobraziť "},
    // The buttons of the questions and the file choosers, also where Qt's
    // catalogue is not installed.
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Cancel", "Zrušiť"},
    {"QPlatformTheme", "Open", "Otvoriť"},
    {"QPlatformTheme", "Save", "Uložiť"},
    {"QGnomeTheme", "&OK", "&OK"},
    {"QGnomeTheme", "&Cancel", "&Zrušiť"},
    {"QGnomeTheme", "&Save", "&Uložiť"},
    // The type column of the file choosers.
    {"QAbstractFileIconProvider", "%1 File", "Súbor %1"},
};

// Contexts Qt 6 asks whose texts the catalogue keeps under an older name.
struct TMovedContext {
  const char* Asked;
  const char* InCatalogue;
};
const TMovedContext MovedContexts[] = {{"QPlatformTheme", "QDialogButtonBox"},
                                       {"QGnomeTheme", "QDialogButtonBox"},
                                       {"QAbstractFileIconProvider", "QFileDialog"}};

// Asked before Qt's catalogue: answers from its own table, and for the texts
// the catalogue keeps under an older context, gives the catalogue's text
// from there (the standard buttons, the chooser's "Folder" and "Drive").
class TSlovakTexts : public QTranslator {
 public:
  TSlovakTexts(QCoreApplication& Application, QTranslator* QtCatalogue)
      : QTranslator(&Application), FQtCatalogue(QtCatalogue) {
    setObjectName(QLatin1String(OwnTextsName));
  }

  QString translate(const char* Context, const char* Source, const char* Disambiguation,
                    int N) const override {
    if (Context == nullptr || Source == nullptr) return {};
    const QByteArrayView ContextName(Context);
    const QByteArrayView SourceText(Source);
    for (const TOwnText& Own : OwnTexts)
      if (ContextName == Own.Context && SourceText == Own.Source) return QString::fromUtf8(Own.Slovak);
    if (FQtCatalogue.isNull()) return {};
    for (const TMovedContext& Moved : MovedContexts)
      if (ContextName == Moved.Asked)
        return FQtCatalogue->translate(Moved.InCatalogue, Source, Disambiguation, N);
    return {};
  }

  bool isEmpty() const override { return false; }

 private:
  QPointer<QTranslator> FQtCatalogue;
};

}  // namespace

bool InstallQtTranslations(QCoreApplication& Application) {
  RemoveQtTranslations(Application);
  auto* QtCatalogue = new QTranslator(&Application);
  QtCatalogue->setObjectName(QLatin1String(QtCatalogueName));
  const bool Found =
      QtCatalogue->load(QLocale(QLocale::Slovak, QLocale::Slovakia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (Found) {
    Application.installTranslator(QtCatalogue);
  } else {
    delete QtCatalogue;
    QtCatalogue = nullptr;
  }
  // Installed last, so asked first.
  Application.installTranslator(new TSlovakTexts(Application, QtCatalogue));
  // The default locale names the file types in the choosers (from the MIME
  // database); numbers the program shows keep the system's own settings.
  QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
  return Found;
}

void RemoveQtTranslations(QCoreApplication& Application) {
  QLocale::setDefault(QLocale::system());
  for (const char* Name : {OwnTextsName, QtCatalogueName})
    if (auto* Translator =
            Application.findChild<QTranslator*>(QLatin1String(Name), Qt::FindDirectChildrenOnly)) {
      QCoreApplication::removeTranslator(Translator);
      delete Translator;
    }
}
