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
};

// Asked before Qt's catalogue: answers from its own table, and gives the
// standard buttons, which the catalogue knows only under the button box's
// name and not under the themes' names Qt 6 asks for, the button box's text.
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
    if (!FQtCatalogue.isNull() && (ContextName == "QPlatformTheme" || ContextName == "QGnomeTheme"))
      return FQtCatalogue->translate("QDialogButtonBox", Source, Disambiguation, N);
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
  return Found;
}

void RemoveQtTranslations(QCoreApplication& Application) {
  for (const char* Name : {OwnTextsName, QtCatalogueName})
    if (auto* Translator =
            Application.findChild<QTranslator*>(QLatin1String(Name), Qt::FindDirectChildrenOnly)) {
      QCoreApplication::removeTranslator(Translator);
      delete Translator;
    }
}
