// SPDX-License-Identifier: MIT
// Sound cues and the music loop: a small synthesiser and the Ogg Vorbis, MP3 and WAV writers.
#include "AssetGen.h"

#include <lame/lame.h>
#include <mpg123.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

namespace assetgen {

namespace {

// Synthesises short sound cues and a music loop as float samples, brings them to a common level
// and writes them as Ogg, MP3 or WAV. A Voice describes one tone or noise; render() computes it
// and mixes it into a Buf through add(), and bell() and pluck() are ready-made voices on top of
// that. The cue functions return finished buffers, which writeSounds levels, encodes by file
// extension, decodes again to measure the real peak and, if needed, encodes once more at a
// corrected gain. Synthesis and encoders share this sample rate, and fixed seeds keep the noise
// repeatable.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.891250938;  // -1 dBFS

// A mixing buffer. The right channel stays empty for mono, and in stereo both have the same
// length, so l.size() serves as the frame count elsewhere.
struct Buf {
    std::vector<float> l, r;
    bool stereo = false;
    bool wrap = false;  // a loop: sound past the end continues at the start
    explicit Buf(double seconds, bool st = false, bool loop = false)
        : l(size_t(seconds * kRate)), r(st ? size_t(seconds * kRate) : 0), stereo(st), wrap(loop) {}
    // Adds to what is already there, so voices can overlap. Without wrap, samples outside the
    // buffer are dropped; a mono buffer ignores pan.
    void add(long i, double v, double pan) {
        long n = long(l.size());
        // The remainder of a negative index is negative in C++, hence the second step: -1 in a
        // buffer of 100 becomes 99.
        if (wrap) i = ((i % n) + n) % n;
        if (i < 0 || i >= n) return;
        if (stereo) {
            // constant-power pan, -1 left .. 1 right
            double a = (pan + 1) * kPi / 4;
            // The factor is the square root of 2, so the centre keeps its level: cos(45 degrees) *
            // 1.414 = 1. At pan 1 the left gets nothing and the right 1.414 times the value.
            l[size_t(i)] += float(v * std::cos(a) * 1.41421356);
            r[size_t(i)] += float(v * std::sin(a) * 1.41421356);
        } else
            l[size_t(i)] += float(v);
    }
};

// Fixed-seed noise: the same cue comes out bit for bit on every run.
struct Rng {
    uint32_t s;
    // A state of 0 would stay 0 through the shifts and xors, so it is replaced by 1.
    explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
    // One xorshift step, mapped from 1 .. 2^32 - 1 to a value between -1 and 1; a state of 2^31
    // gives exactly 0.
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return double(s) / 2147483648.0 - 1.0;
    }
};

enum Wave { Sine, Tri, Square, Saw, Noise };

// Recipe for one sound, with times in seconds. dur must be positive, and a sweep needs f0 above 0
// because render() divides by it. lp1 takes effect just when lp0 is set as well.
struct Voice {
    double t0 = 0, dur = 0.2;
    double f0 = 440, f1 = 0;  // f1 > 0: exponential sweep to f1 over dur
    Wave wave = Sine;
    double amp = 0.5;
    double attack = 0.005;
    double decay = 0;         // > 0: exponential decay time constant (s); 0: sustain until the end
    double release = 0.01;    // fade at the end, so no note ends on a click
    double lp0 = 0, lp1 = 0;  // low-pass cutoff sweep in Hz (0: none)
    int poles = 2;            // low-pass steepness: 6 dB per octave per pole, up to 4
    double hp = 0;            // high-pass cutoff in Hz (0: none)
    double pan = 0;
    double vibrato = 0;  // depth in semitones, 5.5 Hz
    uint32_t seed = 1;
};

// ph is the phase in radians; f merely limits the harmonics. At 5000 Hz 18000 / 5000 allows up to
// the third, and the lower limit of 1 keeps the fundamental at any pitch.
double osc(Wave w, double ph, double f) {
    // band-limited additive shapes: harmonics stop below 18 kHz so nothing folds back
    int maxH = std::max(1, int(18000.0 / std::max(f, 1.0)));
    double v = 0;
    switch (w) {
    case Sine: return std::sin(ph);
    case Tri:
        // Odd harmonics with alternating signs, + for 1, - for 3, + for 5, falling with the square
        // of k. The cap of 15 bounds the cost for low notes.
        for (int k = 1; k <= std::min(maxH, 15); k += 2)
            v += ((k / 2) % 2 ? -1.0 : 1.0) * std::sin(k * ph) / double(k * k);
        return v * 8 / (kPi * kPi);
    case Square:
        for (int k = 1; k <= std::min(maxH, 11); k += 2) v += std::sin(k * ph) / k;
        // 4 / pi scales the series to a square wave of height 1, and 0.8 lowers it further.
        return v * 4 / kPi * 0.8;
    case Saw:
        for (int k = 1; k <= std::min(maxH, 12); ++k) v += std::sin(k * ph) / k;
        return v * 2 / kPi * 0.8;
    // Noise has no phase; render() takes it from Rng and does not come here.
    case Noise: return 0;
    }
    return 0;
}

// Per sample the order is oscillator, low-pass, high-pass, envelope, mix. The envelope comes after
// the filters so that their memory cannot ring past the faded end.
void render(Buf& b, const Voice& v) {
    long start = long(std::lround(v.t0 * kRate));
    long n = long(v.dur * kRate);
    // Each call starts its own generator from the voice's seed, so adding another voice leaves
    // this one's noise unchanged.
    Rng rng(v.seed);
    double ph = 0, lp[4] = {0, 0, 0, 0}, hpState = 0, hpPrev = 0;
    int poles = std::clamp(v.poles, 1, 4);
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kRate, x = t / v.dur;
        // The sweep moves by equal ratios, as pitch is heard: halfway from 90 to 35 Hz it is at
        // sqrt(90 * 35), about 56 Hz.
        double f = v.f1 > 0 ? v.f0 * std::pow(v.f1 / v.f0, x) : v.f0;
        // A depth of 0.3 semitones swings the frequency by a factor of up to 2^(0.3 / 12), about
        // 1.017.
        if (v.vibrato > 0) f *= std::pow(2.0, v.vibrato * std::sin(2 * kPi * 5.5 * t) / 12);
        // Phase is summed step by step, not computed as f * t, so a changing frequency causes no
        // jumps in the wave.
        ph += 2 * kPi * f / kRate;
        if (ph > 2 * kPi) ph -= 2 * kPi;
        double s = v.wave == Noise ? rng.next() : osc(v.wave, ph, f);
        if (v.lp0 > 0) {
            double c = v.lp1 > 0 ? v.lp0 * std::pow(v.lp1 / v.lp0, x) : v.lp0;
            // Smoothing factor of a one-pole filter: a 1000 Hz cutoff gives about 0.133, meaning
            // the output covers 13 percent of the distance to its input per sample.
            double a = 1 - std::exp(-2 * kPi * std::min(c, 20000.0) / kRate);
            // The poles are chained, each filtering the previous one's output, so two give 12 dB
            // per octave.
            for (int k = 0; k < poles; ++k) {
                lp[k] += a * (s - lp[k]);
                s = lp[k];
            }
        }
        if (v.hp > 0) {
            double a = std::exp(-2 * kPi * v.hp / kRate);
            // Passes on changes and lets a constant input die away. hpPrev must be updated after
            // this line, since the difference needs the previous input.
            hpState = a * (hpState + s - hpPrev);
            hpPrev = s;
            s = hpState;
        }
        // Rises from silence to avoid a click at the start. An attack of 0 takes the other branch
        // and so does not divide by zero.
        double env = t < v.attack ? t / v.attack : 1.0;
        // Counted from the end of the attack, so one time constant later about 37 percent of the
        // level is left.
        if (v.decay > 0 && t >= v.attack) env *= std::exp(-(t - v.attack) / v.decay);
        double tail = v.dur - t;
        // Multiplies whatever the decay has left: 5 ms before the end, a 10 ms release halves it.
        if (tail < v.release) env *= tail / v.release;
        b.add(start + i, s * env * v.amp, v.pan);
    }
}

// A struck metal bar: a few inharmonic partials that die at different speeds.
void bell(Buf& b, double t0, double f, double amp, double len = 0.8, double pan = 0) {
    // Ratios such as 2.76 and 4.07 lie off the harmonic series, which gives the metallic ring.
    const double ratio[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    const double gain[] = {1.0, 0.45, 0.35, 0.18, 0.12};
    for (int k = 0; k < 5; ++k) {
        Voice v;
        v.t0 = t0;
        v.dur = len;
        v.f0 = f * ratio[k];
        v.amp = amp * gain[k];
        v.attack = 0.002;
        // Higher partials fade sooner: with len 0.5 the first has a time constant of 0.2 s, the
        // fifth about 0.077 s.
        v.decay = len / (2.5 + k);
        v.pan = pan;
        render(b, v);
    }
}

// The time constant is a third of len, so around 5 percent is left at the end for the release to
// fade. Meanwhile the cutoff closes to 30 percent, dulling the note as it dies.
void pluck(Buf& b, double t0, double f, double amp, double len, Wave w, double pan, double cutoff) {
    Voice v;
    v.t0 = t0;
    v.dur = len;
    v.f0 = f;
    v.wave = w;
    v.amp = amp;
    v.attack = 0.004;
    v.decay = len / 3;
    v.lp0 = cutoff;
    v.lp1 = cutoff * 0.3;
    v.pan = pan;
    render(b, v);
}

// Note 69 is 440 Hz and 12 steps double it, so 72 gives about 523 Hz.
double note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// 0.5 gives about -6. Zero and negative input, including the failure value of decodedPeak, give a
// floor of -120.
double dB(double v) { return v > 0 ? 20 * std::log10(v) : -120; }

double peakOf(const Buf& b) {
    double p = 0;
    for (float s : b.l) p = std::max(p, double(std::fabs(s)));
    for (float s : b.r) p = std::max(p, double(std::fabs(s)));
    return p;
}

// Loudness as the ear judges a short cue: the RMS of its loudest 400 ms.
double loudestWindow(const Buf& b) {
    // 17640 samples, or the whole cue if it is shorter.
    size_t win = std::min(b.l.size(), size_t(0.4 * kRate));
    if (!win) return 0;
    // Running sums of the squares, with sq[0] at 0, so the energy of any window is one subtraction
    // instead of a loop.
    std::vector<double> sq(b.l.size() + 1, 0);
    for (size_t i = 0; i < b.l.size(); ++i) {
        double e = double(b.l[i]) * b.l[i];
        // Stereo counts as the mean of both channels, which keeps it comparable with mono.
        if (b.stereo) e = (e + double(b.r[i]) * b.r[i]) / 2;
        sq[i + 1] = sq[i] + e;
    }
    double best = 0;
    // Moves on 64 samples at a time, about 1.5 ms, which is fine against a 400 ms window.
    for (size_t i = 0; i + win <= b.l.size(); i += 64) best = std::max(best, sq[i + win] - sq[i]);
    return std::sqrt(best / double(win));
}

void scale(Buf& b, double g) {
    for (float& s : b.l) s = float(s * g);
    for (float& s : b.r) s = float(s * g);
}

// Peak at -1 dBFS; cues that are still quieter than the others get a gentle saturation first,
// which lifts their body without raising the peak.
void level(Buf& b, double targetDb) {
    double p = peakOf(b);
    // A silent buffer is left alone, as the scaling below would divide by zero.
    if (p <= 0) return;
    scale(b, kPeak / p);
    // The passes build on one another, since b takes over the saturated copy. They stop as soon as
    // the target is met, and after the last drive the result stands even if it is quieter.
    for (double drive : {1.3, 1.6, 2.0, 2.5}) {
        if (dB(loudestWindow(b)) >= targetDb) break;
        Buf t = b;
        // tanh squeezes loud samples more than soft ones. With drive 2, a peak of 0.89 becomes
        // 0.945 and 0.2 becomes 0.38; scaled back to the old peak, the soft one has risen to about
        // 0.36.
        for (float& s : t.l) s = float(std::tanh(drive * s));
        for (float& s : t.r) s = float(std::tanh(drive * s));
        scale(t, kPeak / peakOf(t));
        b = std::move(t);
    }
}

// ------------------------------------------------------------------ encoders

bool writeFile(const fs::path& p, const std::vector<uint8_t>& d) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", p.c_str());
        return false;
    }
    f.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
    return bool(f);
}

// Writes a 44-byte header and then 16-bit samples, left and right interleaved for stereo.
bool encodeWav(const fs::path& p, const Buf& b) {
    int ch = b.stereo ? 2 : 1;
    uint32_t frames = uint32_t(b.l.size()), bytes = frames * uint32_t(ch) * 2;
    std::vector<uint8_t> d;
    d.reserve(44 + bytes);
    // Builds numbers byte by byte, lowest first, so the file does not depend on the machine's byte
    // order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) d.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        d.push_back(uint8_t(v));
        d.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) d.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(uint32_t(ch));
    u32(kRate);
    // Bytes per second: 44100 * 2 = 88200 for mono, twice that for stereo.
    u32(uint32_t(kRate * ch * 2));
    u16(uint32_t(ch * 2));
    u16(16);
    tag("data");
    u32(bytes);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < ch; ++c) {
            float s = c ? b.r[i] : b.l[i];
            // Clamped before scaling, because a value beyond 1.0 would otherwise wrap round to the
            // opposite sign. -1.0 becomes -32767.
            int v = int(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
            u16(uint32_t(uint16_t(int16_t(v))));
        }
    return writeFile(p, d);
}

bool encodeOgg(const fs::path& p, const Buf& b, int serial) {
    int ch = b.stereo ? 2 : 1;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, ch, kRate, 0.5f)) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", p.stem().c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);  // fixed serial number: identical files on every run
    std::vector<uint8_t> out;
    ogg_page og;
    ogg_packet op, h1, h2, h3;
    auto page = [&](const ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
    // The three header packets go in first and are flushed to pages of their own before any audio
    // follows.
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_stream_packetin(&os, &h3);
    while (ogg_stream_flush(&os, &og)) page(og);
    size_t pos = 0, n = b.l.size();
    bool eos = false;
    while (!eos) {
        size_t chunk = std::min<size_t>(4096, n - pos);
        // Running out of samples is signalled by writing 0, which makes the encoder release its
        // last blocks and mark the end of the stream.
        if (chunk == 0)
            vorbis_analysis_wrote(&vd, 0);
        else {
            float** buf = vorbis_analysis_buffer(&vd, int(chunk));
            for (size_t i = 0; i < chunk; ++i) {
                buf[0][i] = b.l[pos + i];
                if (ch == 2) buf[1][i] = b.r[pos + i];
            }
            vorbis_analysis_wrote(&vd, int(chunk));
            pos += chunk;
        }
        // A chunk may complete several blocks or none, as the encoder gathers samples until a
        // block is full.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    page(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Flushes what has not filled a page and ends the loop, even if no page with the end mark
        // turned up.
        if (chunk == 0) {
            while (ogg_stream_flush(&os, &og)) page(og);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    // The block and the encoder state refer to vi, so they are cleared before it.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return writeFile(p, out);
}

bool encodeMp3(const fs::path& p, const Buf& b) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_num_channels(gf, b.stereo ? 2 : 1);
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_mode(gf, b.stereo ? JOINT_STEREO : MONO);
    lame_set_brate(gf, b.stereo ? 160 : 128);
    lame_set_quality(gf, 2);
    // The info frame records the encoder delay and padding, so decoders that honour it play the
    // exact samples back and the music loop stays seamless. It holds no time stamp.
    lame_set_bWriteVbrTag(gf, 1);
    // The settings above are checked and take effect here, so they have to be made before this
    // call.
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    std::vector<uint8_t> out;
    // LAME's worst case for a chunk: 1.25 * 8192 + 7200 = 17440 bytes.
    std::vector<unsigned char> mp3(size_t(1.25 * 8192 + 7200));
    size_t pos = 0, n = b.l.size();
    while (pos < n) {
        size_t chunk = std::min<size_t>(8192, n - pos);
        // Takes float samples around -1 .. 1; mono passes no right channel.
        int got = lame_encode_buffer_ieee_float(gf, b.l.data() + pos, b.stereo ? b.r.data() + pos : nullptr, int(chunk),
                                                mp3.data(), int(mp3.size()));
        if (got < 0) {
            lame_close(gf);
            return false;
        }
        out.insert(out.end(), mp3.begin(), mp3.begin() + got);
        pos += chunk;
    }
    // Fetches the frames LAME still holds back, without which the end of the sound would be cut
    // off.
    int got = lame_encode_flush(gf, mp3.data(), int(mp3.size()));
    if (got > 0) out.insert(out.end(), mp3.begin(), mp3.begin() + got);
    std::vector<unsigned char> tag(4096);
    // The delay, padding and length are known only after the flush. LAME put a placeholder frame
    // at the front, and the finished one is copied over it without moving the audio.
    size_t tagLen = lame_get_lametag_frame(gf, tag.data(), tag.size());
    if (tagLen > 0 && tagLen <= out.size()) std::copy(tag.begin(), tag.begin() + long(tagLen), out.begin());
    lame_close(gf);
    return writeFile(p, out);
}

// The peak of an encoded file as a player will decode it (lossy coding moves peaks); negative on failure.
double decodedPeak(const fs::path& p) {
    double peak = 0;
    // The extension picks the decoder, and one other than these two ends in -1.
    if (p.extension() == ".ogg") {
        OggVorbis_File vf;
        if (ov_fopen(p.c_str(), &vf) != 0) return -1;
        float** buf;
        int section;
        long n;
        int ch = ov_info(&vf, -1)->channels;
        // n is the number of samples per channel, 0 at the end and negative on an error, which
        // discards the peak found so far.
        while ((n = ov_read_float(&vf, &buf, 4096, &section)) > 0)
            for (int c = 0; c < ch; ++c)
                for (long i = 0; i < n; ++i) peak = std::max(peak, double(std::fabs(buf[c][i])));
        ov_clear(&vf);
        return n < 0 ? -1 : peak;
    }
    if (p.extension() == ".mp3") {
        int err = 0;
        mpg123_handle* mh = mpg123_new(nullptr, &err);
        if (!mh) return -1;
        // Gapless decoding trims the encoder's padding, so the samples measured are those of the
        // sound itself.
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
        // Clears the accepted formats so that the next line leaves float as the sole encoding,
        // which the cast in the loop relies on.
        mpg123_format_none(mh);
        mpg123_format(mh, kRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (mpg123_open(mh, p.c_str()) != MPG123_OK) {
            mpg123_delete(mh);
            return -1;
        }
        std::vector<unsigned char> buf(65536);
        size_t done = 0;
        int rc;
        // A format notice is no error and the loop goes on. done > 0 also lets through samples
        // that arrive together with another return code, such as the end of the stream.
        while ((rc = mpg123_read(mh, buf.data(), buf.size(), &done)) == MPG123_OK || rc == MPG123_NEW_FORMAT ||
               done > 0) {
            const float* f = reinterpret_cast<const float*>(buf.data());
            for (size_t i = 0; i < done / sizeof(float); ++i) peak = std::max(peak, double(std::fabs(f[i])));
            if (rc == MPG123_DONE) break;
            // Reset so that an old count cannot keep the loop running after a read that delivers
            // nothing.
            done = 0;
        }
        mpg123_close(mh);
        mpg123_delete(mh);
        return rc == MPG123_DONE ? peak : -1;
    }
    return -1;
}

// ------------------------------------------------------------------ the cues

Buf cueBomb() {
    // Three layers: a falling sine for the body, noise whose low-pass closes from 3500 to 200 Hz,
    // and a 60 ms burst of high noise for the onset. The two noises have different seeds so they
    // do not repeat each other.
    Buf b(0.9);
    Voice boom;
    boom.dur = 0.9;
    boom.f0 = 90;
    boom.f1 = 35;
    boom.amp = 0.9;
    boom.decay = 0.22;
    render(b, boom);
    Voice rumble;
    rumble.dur = 0.9;
    rumble.wave = Noise;
    rumble.amp = 1.2;
    rumble.decay = 0.18;
    rumble.lp0 = 3500;
    rumble.lp1 = 200;
    rumble.seed = 7;
    render(b, rumble);
    Voice crack;
    crack.dur = 0.06;
    crack.wave = Noise;
    crack.amp = 0.6;
    crack.decay = 0.015;
    crack.hp = 1500;
    crack.seed = 8;
    render(b, crack);
    return b;
}

Buf cueBubbleFire() {
    Buf b(0.6);
    Voice roar;
    roar.dur = 0.6;
    roar.wave = Noise;
    roar.amp = 1.0;
    roar.attack = 0.05;
    roar.decay = 0.25;
    // The cutoff rises, so the roar opens up while its volume decays.
    roar.lp0 = 600;
    roar.lp1 = 2500;
    roar.hp = 150;
    roar.seed = 11;
    render(b, roar);
    Rng r(12);
    for (int i = 0; i < 10; ++i) {
        Voice c;
        // Ten crackles 50 ms apart, shifted by up to 10 ms either way. The first starts no earlier
        // than 0.03 s and the last is over by about 0.52 s, inside the buffer.
        c.t0 = 0.04 + 0.05 * i + 0.01 * r.next();
        c.dur = 0.02;
        c.wave = Noise;
        c.amp = 0.4;
        c.decay = 0.005;
        c.hp = 2500;
        c.seed = uint32_t(20 + i);
        render(b, c);
    }
    return b;
}

// A sine dropping from 210 to 80 Hz gives the weight, and 50 ms of dull noise on top gives the
// contact.
Buf cueHit() {
    Buf b(0.3);
    Voice thud;
    thud.dur = 0.3;
    thud.f0 = 210;
    thud.f1 = 80;
    thud.amp = 0.9;
    thud.attack = 0.002;
    thud.decay = 0.07;
    render(b, thud);
    Voice knock;
    knock.dur = 0.05;
    knock.wave = Noise;
    knock.amp = 0.5;
    knock.decay = 0.01;
    knock.lp0 = 1800;
    knock.seed = 3;
    render(b, knock);
    return b;
}

Buf cueCandy() {
    Buf b(0.7);
    const int ns[] = {84, 88, 91, 96};
    // Four bells up a C major chord, 60 ms apart. The last starts at 0.18 s and rings for 0.5 s,
    // just inside the 0.7 s buffer.
    for (int i = 0; i < 4; ++i) bell(b, 0.06 * i, note(ns[i]), 0.35, 0.5);
    return b;
}

Buf cueChangeBubble() {
    Buf b(0.25);
    Voice a;
    a.dur = 0.1;
    a.f0 = 500;
    a.f1 = 900;
    a.wave = Tri;
    a.amp = 0.6;
    a.decay = 0.05;
    render(b, a);
    Voice c;
    // Starts as the first chirp enters its 10 ms release, so the rise to 900 Hz passes into the
    // fall from 900 Hz without a gap.
    c.t0 = 0.09;
    c.dur = 0.14;
    c.f0 = 900;
    c.f1 = 600;
    c.wave = Tri;
    c.amp = 0.6;
    c.decay = 0.06;
    render(b, c);
    return b;
}

// A single short sine falling from 700 to 400 Hz, with a 20 ms time constant that keeps it a tick
// and not a note.
Buf cueClickLess() {
    Buf b(0.1);
    Voice a;
    a.dur = 0.08;
    a.f0 = 700;
    a.f1 = 400;
    a.amp = 0.7;
    a.attack = 0.001;
    a.decay = 0.02;
    render(b, a);
    return b;
}

Buf cueCombo() {
    Buf b(0.9);
    const int ns[] = {72, 76, 79, 84};
    // A rising C major chord in 80 ms steps. The notes last 0.6 s, so they overlap into a chord
    // before the bell enters an octave above the last one.
    for (int i = 0; i < 4; ++i) pluck(b, 0.08 * i, note(ns[i]), 0.45, 0.6, Square, 0, 5000);
    bell(b, 0.32, note(96), 0.25, 0.55);
    return b;
}

// A quick drop from 1100 to 320 Hz makes the pop. The noise, kept between about 800 and 6000 Hz,
// adds the snap at its start.
Buf cuePop() {
    Buf b(0.18);
    Voice p;
    p.dur = 0.12;
    p.f0 = 1100;
    p.f1 = 320;
    p.amp = 0.8;
    p.attack = 0.001;
    p.decay = 0.035;
    render(b, p);
    Voice n;
    n.dur = 0.04;
    n.wave = Noise;
    n.amp = 0.35;
    n.decay = 0.008;
    n.lp0 = 6000;
    n.hp = 800;
    n.seed = 5;
    render(b, n);
    return b;
}

Buf cueFailed() {
    Buf b(2.0);
    const int mel[] = {72, 70, 67, 63};
    for (int i = 0; i < 4; ++i) pluck(b, 0.3 * i, note(mel[i]), 0.5, i == 3 ? 1.2 : 0.45, Tri, 0, 3000);
    Voice low;
    // Enters with the last melody note, which falls at 0.3 * 3 = 0.9 s.
    low.t0 = 0.9;
    low.dur = 1.1;
    low.f0 = note(48);
    low.wave = Tri;
    low.amp = 0.35;
    low.attack = 0.02;
    low.decay = 0.5;
    low.vibrato = 0.3;
    render(b, low);
    Voice bend;
    bend.t0 = 0.9;
    bend.dur = 1.0;
    bend.f0 = note(63);
    // Slides down three semitones from the last melody note to C, two seconds being the whole cue.
    bend.f1 = note(60);
    bend.wave = Saw;
    bend.amp = 0.18;
    bend.decay = 0.5;
    bend.lp0 = 1800;
    render(b, bend);
    return b;
}

Buf cueFire() {
    Buf b(0.8);
    Voice roar;
    roar.dur = 0.8;
    roar.wave = Noise;
    roar.amp = 1.0;
    roar.attack = 0.03;
    roar.decay = 0.3;
    roar.lp0 = 400;
    // Opens tenfold over the cue, which with the rising saw below makes the flame seem to flare
    // up.
    roar.lp1 = 4000;
    roar.hp = 120;
    roar.seed = 31;
    render(b, roar);
    Voice rise;
    rise.dur = 0.5;
    rise.f0 = 120;
    rise.f1 = 500;
    rise.wave = Saw;
    rise.amp = 0.3;
    rise.decay = 0.2;
    rise.lp0 = 1500;
    render(b, rise);
    return b;
}

// Two notes with the second five semitones higher; cueOutCoin steps down seven instead, so gaining
// and spending sound opposite.
Buf cueGetCoin() {
    Buf b(0.5);
    pluck(b, 0.0, note(83), 0.5, 0.12, Square, 0, 7000);
    pluck(b, 0.08, note(88), 0.5, 0.4, Square, 0, 7000);
    return b;
}

// A steep fall from 2000 to 90 Hz, high crackle and low-passed noise. The thunder enters 50 ms
// late so that the strike is heard first.
Buf cueLighting() {
    Buf b(0.7);
    Voice zap;
    zap.dur = 0.5;
    zap.f0 = 2000;
    zap.f1 = 90;
    zap.wave = Saw;
    zap.amp = 0.5;
    zap.decay = 0.18;
    render(b, zap);
    Voice crackle;
    crackle.dur = 0.7;
    crackle.wave = Noise;
    crackle.amp = 0.8;
    crackle.decay = 0.2;
    crackle.hp = 900;
    crackle.seed = 41;
    render(b, crackle);
    Voice thunder;
    thunder.t0 = 0.05;
    thunder.dur = 0.6;
    thunder.wave = Noise;
    thunder.amp = 0.8;
    thunder.decay = 0.2;
    thunder.lp0 = 300;
    thunder.seed = 42;
    render(b, thunder);
    return b;
}

Buf cueClick() {
    Buf b(0.06);
    Voice a;
    a.dur = 0.05;
    a.f0 = 1800;
    a.f1 = 1200;
    a.amp = 0.6;
    // Half a millisecond is about 22 samples, short enough to sound hard yet not a bare step.
    a.attack = 0.0005;
    a.decay = 0.01;
    render(b, a);
    Voice n;
    n.dur = 0.015;
    n.wave = Noise;
    n.amp = 0.4;
    n.decay = 0.003;
    n.hp = 2000;
    n.seed = 51;
    render(b, n);
    return b;
}

Buf cueOutCoin() {
    Buf b(0.45);
    pluck(b, 0.0, note(88), 0.5, 0.12, Square, 0, 6000);
    pluck(b, 0.09, note(81), 0.5, 0.33, Square, 0, 5000);
    return b;
}

Buf cueProps() {
    Buf b(0.8);
    // Whole-tone steps from 79 to 93, 50 ms apart; the last bell ends at 0.7 s.
    for (int i = 0; i < 8; ++i) bell(b, 0.05 * i, note(79 + 2 * i), 0.2, 0.35, (i % 2 ? 0.2 : -0.2));
    Voice sh;
    sh.dur = 0.6;
    sh.wave = Noise;
    sh.amp = 0.25;
    sh.attack = 0.2;
    sh.decay = 0.2;
    sh.hp = 4000;
    sh.seed = 61;
    render(b, sh);
    return b;
}

Buf cueShoot() {
    Buf b(0.35);
    // air rushing past: a band of noise that opens upward as the bubble leaves
    Voice w;
    w.dur = 0.32;
    w.wave = Noise;
    w.amp = 1.6;
    w.attack = 0.05;
    w.decay = 0.07;
    w.lp0 = 500;
    w.lp1 = 3500;
    // Four poles, 24 dB per octave, so the moving edge of the noise band is clearly heard.
    w.poles = 4;
    w.hp = 250;
    w.seed = 71;
    render(b, w);
    Voice t;
    t.dur = 0.08;
    t.f0 = 300;
    t.f1 = 150;
    t.amp = 0.4;
    t.decay = 0.03;
    render(b, t);
    return b;
}

// k selects the base note and must be 0, 1 or 2. A glide rises an octave into that note, and two
// bells, the second a fifth higher, take over at 0.1 s before the glide has ended.
Buf cueStar(int k) {
    Buf b(0.9);
    const int base[] = {84, 88, 91};
    Voice sw;
    sw.dur = 0.12;
    sw.f0 = note(base[k] - 12);
    sw.f1 = note(base[k]);
    sw.wave = Tri;
    sw.amp = 0.3;
    sw.decay = 0.06;
    render(b, sw);
    bell(b, 0.1, note(base[k]), 0.45, 0.75);
    bell(b, 0.1, note(base[k] + 7), 0.2, 0.6);
    return b;
}

Buf cueWin() {
    Buf b(2.4);
    // The three arrays run in parallel, one entry per note. The last note is held for 1.3 s, and
    // the pads and the bell below start with it at 0.9 s.
    const int mel[] = {72, 76, 79, 84, 79, 84};
    const double at[] = {0.0, 0.15, 0.3, 0.45, 0.75, 0.9};
    const double len[] = {0.2, 0.2, 0.2, 0.35, 0.2, 1.3};
    for (int i = 0; i < 6; ++i) pluck(b, at[i], note(mel[i]), 0.45, len[i], Square, 0, 6000);
    for (int nn : {60, 64, 67}) {
        Voice pad;
        pad.t0 = 0.9;
        pad.dur = 1.4;
        pad.f0 = note(nn);
        pad.wave = Saw;
        pad.amp = 0.14;
        pad.attack = 0.02;
        pad.decay = 0.6;
        pad.lp0 = 2500;
        render(b, pad);
    }
    bell(b, 0.9, note(96), 0.25, 1.2);
    return b;
}

// 16 bars at 120 beats a minute, 32 s; every note's tail wraps to the start, so the loop has no seam.
Buf music() {
    // A beat is 0.5 s and a bar 2 s, so 16 bars fill the 32 s buffer exactly.
    const double beat = 0.5, bar = 4 * beat;
    const int bars = 16;
    Buf b(bars * bar, true, true);
    // I - vi - IV - V in C, then a turn through ii and iii in the second half
    const int roots[] = {48, 45, 41, 43, 48, 45, 41, 43, 50, 52, 41, 43, 48, 45, 41, 43};
    // Runs parallel to roots, one entry per bar, and picks a third of 3 or 4 semitones.
    const bool minor[] = {false, true, false, false, false, true, false, false,
                          true,  true, false, false, false, true, false, false};
    for (int k = 0; k < bars; ++k) {
        double t = k * bar;
        int r = roots[k];
        int third = minor[k] ? 3 : 4;
        // Octave, third and fifth above the root: 48 in a major bar gives 60, 64 and 67.
        for (int iv : {12, 12 + third, 19}) {
            Voice pad;
            pad.t0 = t;
            pad.dur = bar;
            pad.f0 = note(r + iv);
            pad.wave = Saw;
            pad.amp = 0.05;
            // Each pad fills its bar, so this fade-in starts where the previous bar's fade-out
            // ends and chords change without a click.
            pad.attack = 0.4;
            pad.release = 0.4;
            pad.lp0 = 1400;
            pad.pan = (iv == 19 ? 0.4 : -0.3);
            pad.vibrato = 0.05;
            render(b, pad);
        }
        for (int q = 0; q < 4; ++q) {
            Voice bass;
            bass.t0 = t + q * beat;
            bass.dur = beat * 0.95;
            // Root an octave down, with the fifth on the third beat.
            bass.f0 = note(r - 12 + (q == 2 ? 7 : 0));
            bass.wave = Tri;
            bass.amp = 0.32;
            bass.attack = 0.005;
            bass.decay = 0.35;
            render(b, bass);
        }
        // arpeggio in eighths, a little brighter every fourth bar
        const int arp[] = {0, 12 + third, 19, 24, 19, 12 + third, 12, 19};
        for (int e = 0; e < 8; ++e) {
            int nn = r + 12 + arp[e];
            // Notes last 0.45 s but come every 0.25 s, so they overlap. The last one starts at
            // 31.75 s and its final 0.2 s wraps to the start of the loop.
            pluck(b, t + e * beat / 2, note(nn), 0.11, 0.45, Square, (e % 2 ? 0.35 : -0.35),
                  (k % 4 == 3 ? 4500 : 3000));
        }
        if (k % 2 == 1) bell(b, t + 3 * beat, note(r + 36), 0.06, 1.2, 0.5);
        // drums: soft kick on 1 and 3, a tick of noise on the off-beats
        for (int q = 0; q < 4; q += 2) {
            Voice kick;
            kick.t0 = t + q * beat;
            kick.dur = 0.25;
            kick.f0 = 110;
            kick.f1 = 45;
            kick.amp = 0.45;
            kick.attack = 0.001;
            kick.decay = 0.08;
            render(b, kick);
        }
        for (int e = 1; e < 8; e += 2) {
            Voice hat;
            hat.t0 = t + e * beat / 2;
            hat.dur = 0.05;
            hat.wave = Noise;
            hat.amp = 0.08;
            hat.attack = 0.001;
            hat.decay = 0.012;
            hat.hp = 7000;
            hat.pan = 0.5;
            // k * 8 + e differs for each hat, so no two share the same noise.
            hat.seed = uint32_t(1000 + k * 8 + e);
            render(b, hat);
        }
    }
    return b;
}

}  // namespace

// Adds one report entry per cue, failed ones included. A failure does not stop the remaining cues
// but makes the result false.
bool writeSounds(const fs::path& dir, std::vector<SoundReport>& report) {
    struct Cue {
        const char* file;
        std::function<Buf()> make;
    };
    const std::vector<Cue> cues = {
        {"bomb.ogg", cueBomb},
        {"bubble_fire.ogg", cueBubbleFire},
        {"bubblehit_music.ogg", cueHit},
        {"candy.mp3", cueCandy},
        {"changebubble.mp3", cueChangeBubble},
        {"clickless.mp3", cueClickLess},
        {"combo.mp3", cueCombo},
        {"eliminate.ogg", cuePop},
        {"failed_music.mp3", cueFailed},
        {"fire.mp3", cueFire},
        {"getcoin.mp3", cueGetCoin},
        {"lighting.mp3", cueLighting},
        {"menu_click.wav", cueClick},
        {"outcoin.mp3", cueOutCoin},
        {"props.mp3", cueProps},
        {"shoot.ogg", cueShoot},
        {"star_1.mp3", [] { return cueStar(0); }},
        {"star_2.mp3", [] { return cueStar(1); }},
        {"star_3.mp3", [] { return cueStar(2); }},
        {"win_music.mp3", cueWin},
        {"background_music.mp3", music},
    };
    bool ok = true;
    int serial = 0x0b5e0001;
    for (const Cue& c : cues) {
        Buf b = c.make();
        // The loop passes a target so low that it is met at once, so it is brought to the peak but
        // not saturated.
        level(b, b.wrap ? -100.0 : -13.0);
        fs::path p = dir / "audio" / c.file;
        std::string ext = p.extension().string();
        // Counts up for MP3 and WAV cues too, so a cue's place in the list decides its serial
        // number. Inserting one changes the bytes of later Ogg files.
        int oggSerial = serial++;
        // Captures b by reference, so a later call encodes the buffer as rescaled by then.
        auto encode = [&] {
            return ext == ".ogg" ? encodeOgg(p, b, oggSerial) : ext == ".mp3" ? encodeMp3(p, b) : encodeWav(p, b);
        };
        bool w = encode();
        // Lossy coding lifts some peaks past -1 dBFS (noisy cues the most): measure what a player
        // will decode and correct the level until the decoded peak sits at -1 dBFS too.
        double finalPeak = peakOf(b);
        if (w && ext != ".wav") {
            // Lossy coding lifts some peaks past -1 dBFS (noisy cues the most), and not in
            // proportion to the level: try gains a step apart and keep the first whose decoded
            // peak lands at -1 dBFS (within -1.4 .. -0.9), else the closest one below -0.9.
            const Buf original = b;
            double first = decodedPeak(p), bestGain = 0, bestErr = 1e9, lastGain = 1;
            // In dB relative to the target; the limits 0.1 and -0.4 stand for -0.9 and -1.4 dBFS.
            double firstErr = dB(first) - dB(kPeak);
            if (first > 0 && firstErr <= 0.1 && firstErr >= -0.4) bestGain = 1, bestErr = firstErr;
            for (int k = 0; w && first > 0 && bestGain != 1 && k <= 30; ++k) {
                // Starts slightly above the proportional gain and steps down by 0.4 percent of it:
                // factor 1.008 at k 0, 1.0 at k 2 and 0.888 at k 30. A first peak of 1.0 thus
                // begins with a gain of about 0.898.
                double gain = kPeak / first * (1.0 + 0.004 * (2 - k));
                // Scales from the untouched copy, so that gains do not pile up from one attempt to
                // the next.
                b = original;
                scale(b, gain);
                w = encode();
                lastGain = gain;
                double got = decodedPeak(p);
                if (got <= 0) break;
                double err = dB(got) - dB(kPeak);
                // Attempts that are too loud are passed over; among the rest the nearest to the
                // target is remembered.
                if (err <= 0.1 && std::fabs(err) < std::fabs(bestErr)) bestErr = err, bestGain = gain;
                if (err <= 0.1 && err >= -0.4) break;
            }
            if (first <= 0 || bestGain == 0) {
                std::fprintf(stderr, "assetgen: %s does not decode to a usable level after encoding\n", c.file);
                w = false;
            } else if (bestGain != lastGain) {
                // The file on disk holds the last attempt, so the best one has to be encoded
                // again.
                b = original;
                scale(b, bestGain);
                w = encode();
            }
            finalPeak = decodedPeak(p);
        }
        if (!w) {
            std::fprintf(stderr, "assetgen: encoding %s failed\n", c.file);
            ok = false;
        }
        // The peak is that of the decoded file, or of the samples for WAV, while the loudness is
        // taken from the buffer before encoding.
        report.push_back(
            {std::string("audio/") + c.file, dB(finalPeak), dB(loudestWindow(b)), double(b.l.size()) / kRate});
    }
    return ok;
}

}  // namespace assetgen
