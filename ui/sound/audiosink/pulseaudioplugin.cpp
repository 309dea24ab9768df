// SPDX-License-Identifier: MIT
// The game's sound stream as a client of the PulseAudio protocol (PulseAudio, or PipeWire's
// PulseAudio service): the plugin the game loads at its first sound.
#include "ui/sound/audiooutput.h"
#include "ui/sound/audiosink/pulsemainloop.h"

#include <pulse/context.h>
#include <pulse/stream.h>

#include <QCoreApplication>
#include <QIODevice>
#include <QObject>

namespace {

// Everything runs on the thread that starts the output (the game's main thread), from its
// event loop, so the source is read where it lives and nothing needs a lock. Connecting is
// not waited for: sounds asked for meanwhile wait in the source and play once the stream runs.
class PulseAudioOutput final : public AudioOutput
{
public:
    ~PulseAudioOutput() override { stop(); }

    bool start(QIODevice *source, int rate, int channels, int bufferMs) override
    {
        stop();
        m_source = source;
        m_spec = {PA_SAMPLE_S16NE, uint32_t(rate), uint8_t(channels)};
        m_bufferMs = bufferMs;
        if (!pa_sample_spec_valid(&m_spec))
            return false;
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        m_context = pa_context_new(m_loop.api(), name.isEmpty() ? "farrowind" : name.constData());
        if (!m_context)
            return false;
        pa_context_set_state_callback(m_context, &PulseAudioOutput::contextChanged, this);
        // libpulse finds the server as it does for every client; none is started for the
        // game. No server to be found fails here at once or soon after, in contextChanged.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            stop();
            return false;
        }
        m_active = true;
        return true;
    }

    bool isActive() const override { return m_active; }

    void stop() override
    {
        m_active = false;
        if (m_stream) {
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_set_write_callback(m_stream, nullptr, nullptr);
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
            m_stream = nullptr;
        }
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
    }

private:
    static void contextChanged(pa_context *context, void *self)
    {
        auto *output = static_cast<PulseAudioOutput *>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: output->openStream(); break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // The server went away or never answered: the game plays on silently, and tries
            // again a few seconds later (Sounds).
            output->m_active = false;
            break;
        default: break;
        }
    }

    static void streamChanged(pa_stream *stream, void *self)
    {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
            static_cast<PulseAudioOutput *>(self)->m_active = false;
    }

    // The server asks for more: the source is endless, so it gets all it asks for.
    static void streamWants(pa_stream *stream, size_t bytes, void *self)
    {
        auto *output = static_cast<PulseAudioOutput *>(self);
        const size_t frame = pa_frame_size(&output->m_spec);
        while (bytes >= frame) {
            void *data = nullptr;
            size_t size = bytes;
            if (pa_stream_begin_write(stream, &data, &size) < 0 || !data)
                return;
            size = std::min(size, bytes) / frame * frame;
            const qint64 read = size ? output->m_source->read(static_cast<char *>(data), qint64(size)) : 0;
            if (read <= 0) {
                pa_stream_cancel_write(stream);
                return;
            }
            if (pa_stream_write(stream, data, size_t(read), nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return;
            bytes -= size_t(read);
        }
    }

    void openStream()
    {
        m_stream = pa_stream_new(m_context, "sound", &m_spec, nullptr);
        if (!m_stream) {
            m_active = false;
            return;
        }
        pa_stream_set_state_callback(m_stream, &PulseAudioOutput::streamChanged, this);
        pa_stream_set_write_callback(m_stream, &PulseAudioOutput::streamWants, this);
        // The whole latency held near the target, as the server sets its own buffer to match.
        // The server asks for half of it at a time, not the quarter it would choose: half as
        // many wake-ups while sounds play, and still half the buffer ahead when it asks.
        pa_buffer_attr buffer;
        buffer.maxlength = uint32_t(-1);
        buffer.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(m_bufferMs) * 1000, &m_spec));
        buffer.prebuf = uint32_t(-1);
        buffer.minreq = uint32_t(pa_usec_to_bytes(pa_usec_t(m_bufferMs) * 1000 / 2, &m_spec));
        buffer.fragsize = uint32_t(-1);
        if (pa_stream_connect_playback(m_stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
            m_active = false;
    }

    PulseMainLoop m_loop; // first made, last gone: the context's events live on it
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    QIODevice *m_source = nullptr;
    pa_sample_spec m_spec {};
    int m_bufferMs = 0;
    bool m_active = false;
};

} // namespace

class PulseAudioPlugin : public QObject, public AudioOutputFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AudioOutputFactory_iid)
    Q_INTERFACES(AudioOutputFactory)
public:
    std::unique_ptr<AudioOutput> create() override { return std::make_unique<PulseAudioOutput>(); }
};

#include "pulseaudioplugin.moc"
