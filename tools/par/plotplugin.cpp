// SPDX-License-Identifier: MIT
// The band plot drawn with Qt's GUI library: the plugin farrowind-par loads for --plot.
#include "bandplot.h"
#include "plotter.h"

#include <QGuiApplication>
#include <QObject>

class BandPlotPlugin : public QObject, public BandPlotter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BandPlotter_iid)
    Q_INTERFACES(BandPlotter)
public:
    std::unique_ptr<QCoreApplication> application(int &argc, char **argv) override
    {
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    bool save(const Par::Sheet &sheet, const QString &fileName, QString *error) override
    {
        return Par::saveBandPlot(sheet, fileName, error);
    }
};

#include "plotplugin.moc"
