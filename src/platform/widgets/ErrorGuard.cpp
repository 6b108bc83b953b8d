/*
 * Turns a captured exception into a message box by rethrowing it and letting the catch clauses
 * sort it by type. HandleException takes the exception in flight and hands it to ShowException,
 * which first drops EAbort and then asks ExceptionMessage for the text.
 */
#include "platform/widgets/ErrorGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <new>

#include "platform/core/Exceptions.h"

QString ExceptionMessage(const std::exception_ptr& Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base, whose clause would show the library's own text.
    return QStringLiteral("Nedostatok pamäte.");
  } catch (const std::exception& E) {
    const QString Message = QString::fromUtf8(E.what());
    // An empty message falls through to the general text, so the box is not blank.
    if (!Message.isEmpty()) return Message;
  } catch (...) {
  }
  return QStringLiteral("Neznáma chyba.");
}

namespace {

bool IsAbort(const std::exception_ptr& Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const EAbort&) {
    return true;
  } catch (...) {
  }
  return false;
}

}  // namespace

void ShowException(QWidget* Parent, const std::exception_ptr& Error) noexcept {
  try {
    if (IsAbort(Error)) return;
    if (Parent == nullptr) Parent = QApplication::activeWindow();
    QMessageBox Box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), ExceptionMessage(Error),
                    QMessageBox::Ok, Parent);
    Box.exec();
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

void HandleException(QWidget* Parent) noexcept { ShowException(Parent, std::current_exception()); }
