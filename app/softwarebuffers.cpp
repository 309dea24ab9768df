// SPDX-License-Identifier: MIT
#include "app/softwarebuffers.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>

namespace SoftwareBuffers {

void choose()
{
    // A name Qt has no plugin of: it then keeps to shared-memory buffers alone.
    qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "farrowind-shared-memory");
}

void settle()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // The player's own logging rules still win over these.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.wayland.warning=false"));
    QOpenGLContext::supportsThreadedOpenGL();
    QLoggingCategory::setFilterRules(QString());
}

} // namespace SoftwareBuffers
