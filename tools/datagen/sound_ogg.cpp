/*
 * Encodes interleaved float samples into a complete Ogg Vorbis stream in memory. EncodeOggVorbis
 * sets up the library objects held by Encoder, writes the three header packets, then feeds the
 * audio in chunks and drains finished pages after each one. A final empty write ends the stream,
 * and Encoder's destructor frees the library state on every return.
 */
#include "tools/datagen/sound_ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace datagen {
namespace {

// The page only points into the stream's own buffers, so it is copied before the next libogg call.
void Append(const ogg_page& page, std::vector<uint8_t>* out) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

// Every libvorbis object of one encoding, released in reverse order whatever happens.
struct Encoder {
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  ogg_stream_state os;
  // Mark which parts were set up, since clearing an uninitialised one is invalid; dsp covers both
  // vd and vb.
  bool dsp = false, stream = false;
  Encoder() {
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
  }
  ~Encoder() {
    if (stream) ogg_stream_clear(&os);
    if (dsp) {
      vorbis_block_clear(&vb);
      vorbis_dsp_clear(&vd);
    }
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
  }
  // Moves every finished block into pages.
  void Drain(std::vector<uint8_t>* out) {
    ogg_packet op;
    ogg_page og;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // No packet is taken here because the bitrate layer hands packets out in the loop below.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) Append(og, out);
      }
    }
  }
};

}  // namespace

bool EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, double quality, uint32_t serial,
                     std::vector<uint8_t>* out, std::string* error) {
  out->clear();
  // The channel test comes first and guards the modulo against zero. Partial frames are refused,
  // such as 5 samples for 2 channels.
  if (channels < 1 || samples.empty() || samples.size() % size_t(channels) != 0) {
    *error = "no samples to encode";
    return false;
  }
  Encoder e;
  if (vorbis_encode_init_vbr(&e.vi, channels, rate, static_cast<float>(quality)) != 0) {
    *error = "the Vorbis encoder refuses " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
    return false;
  }
  vorbis_comment_add_tag(&e.vc, "TITLE", "Mirrowvale sample data");
  vorbis_analysis_init(&e.vd, &e.vi);
  vorbis_block_init(&e.vd, &e.vb);
  e.dsp = true;
  // The mask keeps the serial non-negative as an int: 0x80000001 becomes 1.
  ogg_stream_init(&e.os, static_cast<int>(serial & 0x7FFFFFFF));
  e.stream = true;

  ogg_packet id, comment, code;
  vorbis_analysis_headerout(&e.vd, &e.vc, &id, &comment, &code);
  // Vorbis decoders expect these three packets first and in this order: identification, comment,
  // codebooks.
  ogg_stream_packetin(&e.os, &id);
  ogg_stream_packetin(&e.os, &comment);
  ogg_stream_packetin(&e.os, &code);
  ogg_page og;
  while (ogg_stream_flush(&e.os, &og)) Append(og, out);  // audio starts on a page of its own

  const size_t frames = samples.size() / size_t(channels);
  constexpr size_t kChunk = 4096;
  // 10000 frames go in as 4096, 4096 and 1808.
  for (size_t at = 0; at < frames; at += kChunk) {
    const size_t n = std::min(kChunk, frames - at);
    // The library wants one array per channel: in stereo, frame 5 of the right side comes from
    // samples[11].
    float** buf = vorbis_analysis_buffer(&e.vd, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buf[c][i] = samples[(at + i) * size_t(channels) + size_t(c)];
    vorbis_analysis_wrote(&e.vd, static_cast<int>(n));
    e.Drain(out);
  }
  // Writing zero frames tells the library that the audio has ended, so the drain after it yields
  // the last packets.
  vorbis_analysis_wrote(&e.vd, 0);
  e.Drain(out);
  while (ogg_stream_flush(&e.os, &og)) Append(og, out);
  return true;
}

}  // namespace datagen
