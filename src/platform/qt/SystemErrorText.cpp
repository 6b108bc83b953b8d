/*
 * Maps an error number to a lower-case phrase without a final full stop, because FailOnFile in
 * TextFile.cpp sets it after a colon and adds the stop itself. Numbers that mean the same to the
 * user share one phrase, and the rest go to strerror_r.
 */
#include "platform/qt/SystemErrorText.h"

#include <cerrno>
#include <cstring>

std::string SystemErrorText(int ErrorNumber) {
  switch (ErrorNumber) {
    case ENOENT:
      return "súbor alebo priečinok neexistuje";
    case EACCES:
    case EPERM:
      return "chýba oprávnenie";
    case EROFS:
      return "súborový systém je len na čítanie";
    case ENOSPC:
      return "na disku už nie je miesto";
    case EDQUOT:
      return "vyčerpaná kvóta miesta na disku";
    case EPIPE:
      return "rúra je na druhom konci zatvorená";
    case EFBIG:
      return "súbor by bol väčší, ako sa dovoľuje";
    case EISDIR:
      return "je to priečinok";
    case ENOTDIR:
      return "časť cesty nie je priečinok";
    case ENAMETOOLONG:
      return "názov je príliš dlhý";
    case ELOOP:
      return "príliš veľa symbolických odkazov za sebou";
    case EIO:
      return "chyba vstupu a výstupu na zariadení";
    // EMFILE is the limit of this process, ENFILE that of the whole system.
    case EMFILE:
    case ENFILE:
      return "otvorených je príliš veľa súborov";
    case ENOMEM:
      return "nedostatok pamäte";
    case EBUSY:
    case ETXTBSY:
      return "súbor sa práve používa";
    case EAGAIN:
      return "súbor je dočasne nedostupný";
    case ENXIO:
    case ENODEV:
      return "zariadenie neexistuje";
    case EEXIST:
      return "súbor už existuje";
    case EXDEV:
      return "súbor je na inom súborovom systéme";
    case EINVAL:
      return "neplatný názov alebo operácia";
    default:
      break;
  }
  // The GNU strerror_r gives the text it returns, not always the buffer.
  char Buffer[256];
  const char* Text = strerror_r(ErrorNumber, Buffer, sizeof Buffer);
  // Text may point into Buffer, so it is copied into the returned string before Buffer goes out of
  // scope.
  return Text;
}
