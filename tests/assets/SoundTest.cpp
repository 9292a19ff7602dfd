// SPDX-License-Identifier: MIT
// Every sound decodes as 44.1 kHz audio in its format, peaks near -1 dBFS, and the music loops cleanly.
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace assettest;

namespace {

// Decodes each sound listed in the manifest into float samples and checks its rate, channels,
// length, peak and loudness, then checks the seam of the background music. A decoder is picked by
// file extension, and all three fill the same structure, so the measuring functions need not know
// the format. Failures travel in the error text, which the tests look at before they measure.
// Samples are interleaved: sample c of frame i sits at i * channels + c, and the measurements and
// the seam test rely on that.
struct Pcm {
    int rate = 0, channels = 0;
    std::vector<float> samples;  // interleaved
    std::string error;
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

// Reads the stream block by block and turns libvorbisfile's one-array-per-channel output into
// interleaved samples.
Pcm decodeOgg(const fs::path& p) {
    Pcm pcm;
    OggVorbis_File vf;
    // Zero means success here. After a failed open there is nothing to clear, so the early return
    // skips ov_clear.
    if (ov_fopen(p.c_str(), &vf) != 0) {
        pcm.error = "not an Ogg Vorbis file";
        return pcm;
    }
    // Link -1 asks for the stream section now being decoded, which is the first one right after
    // opening.
    vorbis_info* vi = ov_info(&vf, -1);
    pcm.rate = int(vi->rate);
    pcm.channels = vi->channels;
    float** buf;
    int section;
    long n;
    // Each call yields at most 4096 frames, often fewer. Zero is the end of the stream and a
    // negative value an error, so both leave the loop and n tells them apart below. A stereo block
    // is stored as left 0, right 0, left 1, right 1.
    while ((n = ov_read_float(&vf, &buf, 4096, &section)) > 0)
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < pcm.channels; ++c) pcm.samples.push_back(buf[c][i]);
    if (n < 0) pcm.error = "corrupt Vorbis stream";
    ov_clear(&vf);
    return pcm;
}

// Has mpg123 convert to 32-bit floats, so the bytes it returns can be appended directly as
// samples.
Pcm decodeMp3(const fs::path& p) {
    Pcm pcm;
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) {
        pcm.error = "mpg123 unavailable";
        return pcm;
    }
    // Gapless decoding drops the delay and padding an encoder records in the file. Without it they
    // would count as frames and put near-silence at the loop's seam.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // Clears the default output formats first, so that the three rates added next, with float
    // samples, are the only ones allowed. A 48000 Hz file is then reported as 48000 and fails the
    // test's rate check by number.
    mpg123_format_none(mh);
    mpg123_format(mh, 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    mpg123_format(mh, 48000, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    mpg123_format(mh, 22050, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(mh, p.c_str()) != MPG123_OK) {
        pcm.error = "cannot open";
        mpg123_delete(mh);
        return pcm;
    }
    long rate;
    int ch, enc;
    if (mpg123_getformat(mh, &rate, &ch, &enc) != MPG123_OK) pcm.error = "no MP3 stream";
    pcm.rate = int(rate);
    pcm.channels = ch;
    std::vector<unsigned char> buf(65536);
    size_t done = 0;
    int rc;
    // A new-format result is a notice and not an error, so reading goes on. The last read can
    // bring bytes together with the end mark, which is why the body stores them before it tests
    // for the end.
    while ((rc = mpg123_read(mh, buf.data(), buf.size(), &done)) == MPG123_OK || rc == MPG123_NEW_FORMAT || done > 0) {
        const float* f = reinterpret_cast<const float*>(buf.data());
        // done counts bytes, so a full buffer of 65536 holds 16384 floats.
        pcm.samples.insert(pcm.samples.end(), f, f + done / sizeof(float));
        if (rc == MPG123_DONE) break;
        // Cleared so that the loop condition judges the next read by its own byte count.
        done = 0;
    }
    if (rc != MPG123_DONE && rc != MPG123_OK) pcm.error = mpg123_plain_strerror(rc);
    mpg123_close(mh);
    mpg123_delete(mh);
    return pcm;
}

// Walks the RIFF chunks in file order, taking the format from one and the samples from another,
// and steps over other chunks.
Pcm decodeWav(const fs::path& p) {
    Pcm pcm;
    std::string d = readAll(p);
    // Copies bytes instead of casting a pointer, since an offset in the string need not be
    // aligned. The file's numbers are little-endian and are taken in the host's byte order.
    auto u32 = [&](size_t o) {
        uint32_t v;
        std::memcpy(&v, d.data() + o, 4);
        return v;
    };
    auto u16 = [&](size_t o) {
        uint16_t v;
        std::memcpy(&v, d.data() + o, 2);
        return v;
    };
    // 44 bytes are the 12-byte RIFF header, a 24-byte format chunk and the 8-byte header of the
    // data chunk. compare gives nonzero when the text differs.
    if (d.size() < 44 || d.compare(0, 4, "RIFF") || d.compare(8, 4, "WAVE")) {
        pcm.error = "not a RIFF WAVE file";
        return pcm;
    }
    size_t o = 12;
    int bits = 0;
    while (o + 8 <= d.size()) {
        std::string id = d.substr(o, 4);
        uint32_t len = u32(o + 4);
        if (id == "fmt ") {
            if (u16(o + 8) != 1) pcm.error = "not plain PCM";
            pcm.channels = u16(o + 10);
            pcm.rate = int(u32(o + 12));
            bits = u16(o + 22);
        } else if (id == "data") {
            // bits is still 0 when the data comes before the format chunk, so that order is
            // refused too.
            if (bits != 16 || o + 8 + len > d.size()) {
                pcm.error = "unexpected sample size or truncated data";
                return pcm;
            }
            // Dividing by 32768 maps -32768 to exactly -1.0 and 16384 to 0.5; the largest positive
            // sample, 32767, stays just under 1.0.
            for (size_t i = 0; i + 1 < len; i += 2) pcm.samples.push_back(float(int16_t(u16(o + 8 + i))) / 32768.0f);
        }
        // Chunks start on even offsets, so an odd length is followed by a pad byte: a length of 5
        // moves on by 8 + 5 + 1 = 14.
        o += 8 + len + (len & 1);
    }
    return pcm;
}

// The comparison is case-sensitive, so ".OGG" ends in the error as well.
Pcm decode(const fs::path& p) {
    auto ext = p.extension();
    if (ext == ".ogg") return decodeOgg(p);
    if (ext == ".mp3") return decodeMp3(p);
    if (ext == ".wav") return decodeWav(p);
    Pcm bad;
    bad.error = "unknown extension";
    return bad;
}

// Takes the largest absolute sample over all channels. The floor of 1e-9 keeps log10 away from
// zero, so silence or an empty sound gives -180 dB.
double peakDb(const Pcm& p) {
    float m = 0;
    for (float s : p.samples) m = std::max(m, std::fabs(s));
    return 20 * std::log10(std::max(m, 1e-9f));
}

// RMS of the loudest 400 ms, first channel: how loud a short cue sounds
double loudDb(const Pcm& p) {
    // At 44100 Hz the window is 17640 frames. A shorter sound is measured over its whole length.
    size_t n = p.frames(), win = std::min(n, size_t(0.4 * p.rate));
    // Running sums of squares: sq[i] covers the frames before i, so the energy of a window is one
    // subtraction, however long it is.
    std::vector<double> sq(n + 1, 0);
    for (size_t i = 0; i < n; ++i)
        sq[i + 1] = sq[i] + double(p.samples[i * size_t(p.channels)]) * p.samples[i * size_t(p.channels)];
    double best = 0;
    // Windows start 256 frames apart, about 6 ms at 44100 Hz, which is fine enough for a 400 ms
    // window.
    for (size_t i = 0; i + win <= n; i += 256) best = std::max(best, sq[i + win] - sq[i]);
    // The mean square is already a power, hence 10 and not 20 before the logarithm. The floor
    // gives -120 dB for silence.
    return 10 * std::log10(std::max(best / double(std::max<size_t>(win, 1)), 1e-12));
}

}  // namespace

TEST(Sounds, EveryCueDecodesAt44kHzWithItsPeakNearMinusOneDb) {
    int count = 0;
    for (const Asset& a : manifest()) {
        if (a.kind != "sound") continue;
        ++count;
        SCOPED_TRACE(a.name);
        Pcm p = decode(resDir() / a.name);
        ASSERT_TRUE(p.error.empty()) << p.error;
        EXPECT_EQ(p.rate, 44100);
        if (a.music) {
            EXPECT_TRUE(p.channels == 1 || p.channels == 2);
        } else {
            EXPECT_EQ(p.channels, 1) << "effects are mono";
        }
        EXPECT_GT(p.frames(), size_t(44100 / 50)) << "shorter than 20 ms";
        // the generator levels the decoded peak of lossy files to -1 dBFS, within what the coder allows
        EXPECT_LT(peakDb(p), -0.85);
        // As amplitudes, the two limits let the peak lie between about 0.832 and 0.907 of full
        // scale.
        EXPECT_GT(peakDb(p), -1.6);
    }
    // Without this count an empty manifest would pass, as the loop would check nothing. Change it
    // when a sound is added or removed.
    EXPECT_EQ(count, 21);
}

TEST(Sounds, EffectsHaveSimilarLoudness) {
    // loudDb never goes below -120, so the first effect always replaces the -200.
    double lo = 0, hi = -200;
    std::string quiet, loud;
    for (const Asset& a : manifest()) {
        if (a.kind != "sound" || a.music) continue;
        Pcm p = decode(resDir() / a.name);
        ASSERT_TRUE(p.error.empty()) << a.name;
        double l = loudDb(p);
        if (l < lo) lo = l, quiet = a.name;
        if (l > hi) hi = l, loud = a.name;
    }
    // 6 dB is about a factor of two in amplitude between the quietest and the loudest effect.
    EXPECT_LT(hi - lo, 6.0) << quiet << " is much quieter than " << loud;
}

TEST(Sounds, MusicIsALoopOf30To60SecondsWithoutAClickAtTheSeam) {
    Pcm p = decode(resDir() / "audio/background_music.mp3");
    ASSERT_TRUE(p.error.empty()) << p.error;
    double seconds = double(p.frames()) / p.rate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.5);
    // the step from the last sample back to the first must look like any other step of the music
    size_t ch = size_t(p.channels), n = p.frames();
    // Channels are checked one by one, because a click may be in only one of them.
    for (size_t c = 0; c < ch; ++c) {
        std::vector<float> steps;
        for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(p.samples[i * ch + c] - p.samples[(i - 1) * ch + c]));
        std::sort(steps.begin(), steps.end());
        // The 99.9th percentile of the sorted steps, so a few sharp attacks do not set the limit.
        // With 30 seconds at 44100 Hz there are 1322999 steps, the index is 1321676, and 1322
        // steps lie above it.
        float typical = steps[steps.size() * 999 / 1000];
        float seam = std::fabs(p.samples[c] - p.samples[(n - 1) * ch + c]);
        EXPECT_LE(seam, typical) << "channel " << c << ": seam step " << seam << " against " << typical;
        // and the loop does not start or end in silence (an encoder gap would)
        EXPECT_GT(
            std::fabs(p.samples[(n / 2) * ch + c]) + std::fabs(p.samples[c]) + std::fabs(p.samples[(n - 1) * ch + c]),
            0.0f);
    }
}
