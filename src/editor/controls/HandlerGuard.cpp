#include "HandlerGuard.h"

#include "DialogService.h"

#include <QCoreApplication>

namespace pimo::ui {

void ReportHandlerError(const std::string& what) {
    if (!Dialogs().ShowError(QString::fromStdString(what)))
        QCoreApplication::exit(1);
}

} // namespace pimo::ui
