/*
 * Keeps the window's keys in one table and turns it into an HTML page, and builds the "O programe"
 * text from the version macros. HelpKeysPage walks the table that HelpKeys returns and makes one
 * table row from each entry, in the same order. THelpBrowser asks for that page whenever the key
 * list's address is loaded, and ShowAbout puts AboutText into a message box. The rows only
 * describe keys: nothing here binds a shortcut, so a key changed elsewhere has to be changed here
 * by hand.
 */
#include "window/help/HelpPages.h"

#include <QDate>
#include <QtGlobal>

#include "massspring/Version.h"

// The table is built on the first call and lives until the program ends, so a caller may keep the
// reference.
const std::vector<THelpKey>& HelpKeys() {
  // Several keys in one row are alternatives for the same action: {"Ctrl+Y", "Ctrl+Shift+Z"}
  // appears as "Ctrl+Y, Ctrl+Shift+Z". The texts are plain, because HelpKeysPage escapes them; a
  // tag written here would be shown as typed.
  static const std::vector<THelpKey> Keys = {
      {{QStringLiteral("F1")}, QStringLiteral("Pomocník → Návod: tento návod")},
      {{QStringLiteral("F2")}, QStringLiteral("Súbor → Uložiť: uloží scénu do súboru")},
      {{QStringLiteral("F3")}, QStringLiteral("Súbor → Načítaj: nahradí scénu scénou zo súboru")},
      {{QStringLiteral("F4")},
       QStringLiteral("Súbor → Načítaj k súčasným vrcholom: pridá vrcholy zo súboru k tým na ploche")},
      {{QStringLiteral("F5")}, QStringLiteral("Animácia → Spustiť / zastaviť animáciu")},
      {{QStringLiteral("F6")},
       QStringLiteral("Animácia → Jeden krok: jeden krok simulácie, keď animácia stojí")},
      {{QStringLiteral("Shift+F6")},
       QStringLiteral("Animácia → Krok späť: scéna presne taká, aká bola o krok skôr, keď animácia stojí")},
      {{QStringLiteral("-"), QStringLiteral("Num+-")},
       QStringLiteral("Animácia → Rýchlosť: o stupeň pomalšie (najpomalšie 1/10×)")},
      {{QStringLiteral("+"), QStringLiteral("Num++")},
       QStringLiteral("Animácia → Rýchlosť: o stupeň rýchlejšie (najrýchlejšie 4×)")},
      {{QStringLiteral("F7")}, QStringLiteral("Zobraziť → Vlastnosti: ukáže alebo skryje údaje scény a vrcholu")},
      {{QStringLiteral("F8")}, QStringLiteral("Zobraziť → Graf: ukáže alebo skryje graf veličín v čase")},
      {{QStringLiteral("Ctrl++"), QStringLiteral("Ctrl+=")},
       QStringLiteral("Zobraziť → Zväčšiť: plocha väčšia na obrazovke (po 100, 125, 150, 200, 300, 400 %), svet "
                      "rovnaký")},
      {{QStringLiteral("Ctrl+-")}, QStringLiteral("Zobraziť → Zmenšiť: plocha o stupeň menšia")},
      {{QStringLiteral("Ctrl+0")}, QStringLiteral("Zobraziť → Skutočná veľkosť: plocha na 100 %")},
      {{QStringLiteral("F11")},
       QStringLiteral("Zobraziť → Celá obrazovka: okno na celú obrazovku, plocha čo najväčšia; F11 alebo Esc ju "
                      "opustí")},
      {{QStringLiteral("F9")},
       QStringLiteral("Zobraziť → Časová os: ukáže alebo skryje čas behu, posuvník krokov a stopky")},
      {{QStringLiteral("F10")},
       QStringLiteral("Animácia → Vyčistiť plochu: odstráni všetky vrcholy (po otázke)")},
      {{QStringLiteral("Ctrl+T")}, QStringLiteral("Úpravy → Vložiť tvar…: pridá hotový tvar (mriežku, reťaz, kruh, most)")},
      {{QStringLiteral("Ctrl+A")}, QStringLiteral("Úpravy → Vybrať všetko: označí všetky vrcholy")},
      {{QStringLiteral("Del")}, QStringLiteral("Úpravy → Odstrániť vybrané vrcholy: odstráni označené vrcholy a ich pružiny")},
      {{QStringLiteral("Ctrl+C")}, QStringLiteral("Úpravy → Kopírovať: skopíruje označené vrcholy do schránky")},
      {{QStringLiteral("Ctrl+X")}, QStringLiteral("Úpravy → Vystrihnúť: skopíruje a odstráni označené vrcholy")},
      {{QStringLiteral("Ctrl+V")}, QStringLiteral("Úpravy → Vložiť: pridá vrcholy zo schránky a označí ich")},
      {{QStringLiteral("Ctrl+Z")}, QStringLiteral("Úpravy → Späť: vráti poslednú zmenu scény")},
      {{QStringLiteral("Ctrl+Y"), QStringLiteral("Ctrl+Shift+Z")},
       QStringLiteral("Úpravy → Znova: urobí vrátenú zmenu znova")},
      {{QStringLiteral("Alt+S")}, QStringLiteral("otvorí ponuku Súbor")},
      {{QStringLiteral("Alt+U")}, QStringLiteral("otvorí ponuku Úpravy")},
      {{QStringLiteral("Alt+Z")}, QStringLiteral("otvorí ponuku Zobraziť")},
      {{QStringLiteral("Alt+A")}, QStringLiteral("otvorí ponuku Animácia")},
      {{QStringLiteral("Alt+P")}, QStringLiteral("otvorí ponuku Pomocník")},
      {{QStringLiteral("Alt")},
       QStringLiteral("prejde do riadka ponúk; šípky a Enter v ňom vyberajú, Esc ho opustí")},
      {{QStringLiteral("Esc")},
       QStringLiteral("zavrie otvorenú ponuku, otázku, výber súboru alebo okno pomocníka")},
      {{QStringLiteral("Tab"), QStringLiteral("Shift+Tab")},
       QStringLiteral("presunie sa na ďalší alebo predchádzajúci ovládací prvok")},
      {{QStringLiteral("Medzerník"), QStringLiteral("Enter")},
       QStringLiteral("stlačí tlačidlo; medzerník aj zaškrtne alebo odškrtne políčko")},
      {{QStringLiteral("Šípky")}, QStringLiteral("vyberú režim práce s vrcholmi alebo posunú posuvník")},
  };
  return Keys;
}

// Built anew at each call, so the page follows the table without a copy among the resources.
QString HelpKeysPage() {
  // Keys and description are escaped before they enter the markup. They go in through one arg call
  // with two strings, which fills %1 and %2 in a single pass, so percent signs in the texts, as in
  // "400 %", are left alone.
  QString Rows;
  for (const THelpKey& Key : HelpKeys())
    Rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n")
                .arg(Key.Keys.join(QStringLiteral(", ")).toHtmlEscaped(), Key.What.toHtmlEscaped());
  // Rows is already markup and goes in as it is. The title matters outside the page too:
  // THelpWindow reads it through documentTitle for its caption. The link is relative, so from
  // qrc:/help/klavesy.html it leads to qrc:/help/navod.html, which is GuideUrl.
  return QStringLiteral(
             "<html><head><title>Klávesové skratky</title></head><body>\n"
             "<h2>Klávesové skratky</h2>\n"
             "<p>Klávesy F1 až F10, Ctrl so Z alebo Y a Alt s písmenom ponuky fungujú v celom okne, nech je "
             "zameraný ktorýkoľvek ovládací prvok.</p>\n"
             "<table cellpadding=\"4\">\n%1</table>\n"
             "<p><a href=\"navod.html\">Späť na návod</a></p>\n"
             "</body></html>\n")
      .arg(Rows);
}

// The macros must be string literals, since QStringLiteral is applied to them directly. Their
// values are not escaped, so they are read as HTML.
QString AboutText() {
  // The release date must be in ISO form: 2024-03-05 would be shown as "5. 3. 2024", while a text
  // that is no date leaves the place empty. qVersion gives the Qt library the program is running
  // with, which may be newer than the one it was built with.
  return QStringLiteral(
             "<h3>%1</h3>"
             "<p>Verzia %2 (vydaná %3)</p>"
             "<p>Stavba a animácia sústav hmotných bodov spojených pružinami.</p>"
             "<p>%4 (spája sa s knižnicami pod GPL: libimagequant pre GIF, FFmpeg s x264 pre MP4)</p>"
             "<p>Program používa knižnicu Qt %5.</p>")
      .arg(QStringLiteral(MASSSPRING_NAME), QStringLiteral(MASSSPRING_VERSION),
           QDate::fromString(QStringLiteral(MASSSPRING_RELEASE_DATE), Qt::ISODate)
               .toString(QStringLiteral("d. M. yyyy")),
           QStringLiteral(MASSSPRING_LICENSE_LINE), QString::fromLatin1(qVersion()));
}
