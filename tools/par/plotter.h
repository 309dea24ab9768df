// SPDX-License-Identifier: MIT
// The band plot as a plugin of the tool's own. A picture with text takes Qt's GUI library
// and what Debian's brings with it (the X and GL client libraries); figures alone need none
// of it, so only a run with --plot loads the plugin.
#pragma once

#include <QtPlugin>

#include <memory>

class QCoreApplication;
class QString;

namespace Par {
struct Sheet;
}

class BandPlotter
{
public:
    virtual ~BandPlotter() = default;
    // The application a run that draws needs: text is laid out through the GUI library.
    virtual std::unique_ptr<QCoreApplication> application(int &argc, char **argv) = 0;
    // Draws the band plot into a PNG file; false with the reason in error when it cannot be
    // written.
    virtual bool save(const Par::Sheet &sheet, const QString &fileName, QString *error) = 0;
};

#define BandPlotter_iid "org.farrowind.par.BandPlotter/1"
Q_DECLARE_INTERFACE(BandPlotter, BandPlotter_iid)

namespace Par {

constexpr const char *PlotterFileName = "farrowind-par-plot.so";

// Loads the plugin from beside the program, or from where it is installed; made before the
// application, as the plugin makes that. Null, with the reason in error, when it cannot be.
BandPlotter *loadPlotter(QString *error);

} // namespace Par
