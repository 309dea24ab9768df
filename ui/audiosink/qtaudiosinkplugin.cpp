// SPDX-License-Identifier: MIT
// The game's sound stream on a QAudioSink: the plugin the game loads at its first sound.
#include "ui/audiooutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QObject>

namespace {

// Plays 16-bit sound read from a QIODevice on the default output device, through a QAudioSink made
// anew at each start. The plugin class below hands out a separate output for each create() call.
// start() drops an earlier sink first, and a failed start leaves none behind, so isActive() is
// false afterwards. The source is not owned and has to outlive the playing.
class QtAudioSinkOutput final : public AudioOutput
{
public:
    bool start(QIODevice *source, int rate, int channels, int bufferMs) override
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioFormat format;
        format.setSampleRate(rate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);
        m_sink = std::make_unique<QAudioSink>(device, format);
        // bytesForDuration() takes microseconds: 100 ms at 48000 Hz in stereo is 4800 frames of 4
        // bytes, or 19200 bytes.
        m_sink->setBufferSize(format.bytesForDuration(qint64(bufferMs) * 1000));
        m_sink->start(source);
        if (m_sink->error() != QAudio::NoError) {
            stop();
            return false;
        }
        return true;
    }

    bool isActive() const override { return m_sink && m_sink->state() != QAudio::StoppedState; }

    void stop() override
    {
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
    }

    ~QtAudioSinkOutput() override { stop(); }

private:
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace

class QtAudioSinkPlugin : public QObject, public AudioOutputFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AudioOutputFactory_iid)
    Q_INTERFACES(AudioOutputFactory)
public:
    std::unique_ptr<AudioOutput> create() override { return std::make_unique<QtAudioSinkOutput>(); }
};

#include "qtaudiosinkplugin.moc"
