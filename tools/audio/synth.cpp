// kvo_synth: the small synthesizer that renders the game's music and
// synthesized sound effects from readable text sources.
//
//   kvo_synth song  SONG.song  OUT.wav      render one music track (44100 Hz mono)
//   kvo_synth sfx   EFFECTS.sfx OUTDIR      render every effect of the file (22050 Hz mono)
//   kvo_synth stats [--seam] FILE.wav ...   one line of measurements per file (--seam: loop seam step)
//
// Both formats share one instrument model (oscillators, ADSR, pitch sweep,
// state-variable filter with its own envelope, drive, echo, reverb send).
// Every random value comes from a generator seeded by the note's own
// position, so the same source always gives the same bytes.
//
// Song format (one statement per line, '#' after a blank starts a comment):
//   tempo 132                 beats per minute
//   beats 4                   beats per bar
//   mode loop|once            loop: the track repeats seamlessly; once: it ends with its tail
//   reverb MIX room=0.8 damp=0.3
//   level -16                 target loudness (RMS dBFS) of the master
//   transpose 2               shift every written note (drum hits keep their pitch)
//   inst NAME key=value ...   an instrument (keys below)
//   pat NAME [res=4] tokens   a pattern; res = steps per beat; several lines with one name append
//   sec NAME bars=N           a section; lines "INST PAT PAT@+5 PAT*2 ~" until "end"
//   order SEC SEC ...         the sections in playing order
//   include FILE              read the statements of FILE (relative to this file) here
// Pattern tokens: "." rest, "-" tie, "x"/"X"/"o" hit at the instrument's own pitch
// (normal / accent / ghost), notes "C4", "F#3", "Bb2" with "!" accent or "?" soft,
// chords "C4+E4+G4" or "<A3m>" (qualities: maj m 7 m7 M7 sus2 sus4 5 dim aug add9), "|" ignored.
//
// Effects format:
//   effect NAME [peak=-3] [reverb=0.2] [room=0.5] [damp=0.4] [tail=300]
//     layer [INST] key=value ... at=MS dur=MS freq=HZ|note=C4
//   end
//   inst NAME key=value ...   shared instruments, usable by both formats
//
// Instrument keys: wave=sine|tri|saw|square|pulse|noise|fm duty= detune=cents sub=
//   noise= (mix of noise) fmratio= fmindex= fmdecay=ms a= d= s= r= (ms, sustain level)
//   sweep=semitones sweeptime=ms vib=semitones vibrate=Hz vibdelay=ms
//   filter=lp|hp|bp|none cut=Hz res=0..0.97 fenv=octaves fdecay=ms keytrack=0..1
//   drive= gain= freq=Hz|note=C2 echo=ms fb= echomix= rev= (reverb send) pan ignored
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Every parse and file error ends here: it prints "kvo_synth: WHERE: WHAT" to stderr and exits
// with status 1, so callers never get a failed result back. WHERE is usually "path:line".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "kvo_synth: %s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

// ---------------------------------------------------------------- random

struct Rng {
  // The xorshift state. It must never be zero, because a zero state stays zero on every step.
  uint32_t s;
  // A zero seed is replaced by a fixed nonzero constant, so every seed gives a working generator.
  explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
  // A 32-bit xorshift step with shifts 13, 17 and 5. For any nonzero state it cycles through all
  // 2^32-1 nonzero values before repeating.
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Keeps the top 24 bits and scales them into [-1, 1). A value of 0 gives exactly -1. The largest
  // value, 16777215, gives 1 - 2^-23, so +1 is never reached.
  double Bipolar() { return (Next() >> 8) * (2.0 / 16777216.0) - 1.0; }
};

// A 32-bit FNV-1a hash. It turns instrument and effect names into seed material, so the same name
// always gives the same noise.
uint32_t HashText(const std::string& t) {
  uint32_t h = 2166136261u;
  for (unsigned char c : t) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// ---------------------------------------------------------------- instruments

enum class Wave { Sine, Tri, Saw, Square, Pulse, Noise, Fm };
enum class FilterMode { None, Low, High, Band };

// Times are in milliseconds and sustain is a level from 0 to 1. Each format starts from these
// defaults and changes only the keys that are written.
struct Instrument {
  Wave wave = Wave::Sine;
  double duty = 0.5, detune = 0, sub = 0, noise = 0;
  double fmRatio = 2, fmIndex = 0, fmDecay = 0;
  double attack = 2, decay = 200, sustain = 1, release = 60;
  double sweep = 0, sweepTime = 50;
  double vib = 0, vibRate = 5.5, vibDelay = 0;
  FilterMode filter = FilterMode::None;
  double cut = 8000, res = 0, fenv = 0, fdecay = 200, keytrack = 0;
  // freq is the pitch used for the hits "x", "X" and "o" and for effect layers. Written notes
  // bring their own pitch.
  double drive = 0, gain = 0.5, freq = 220;
  // echoMs 0 turns the echo off, because ApplyEcho returns at once. rev is this instrument's send
  // level into the shared reverb.
  double echoMs = 0, echoFb = 0.35, echoMix = 0.3, rev = 0;
};

double NoteFrequency(const std::string& text, bool* ok) {
  *ok = false;
  if (text.empty()) return 0;
  // Semitones above C for each letter, indexed from 'A'. Lowercase letters are rejected by the
  // range check below.
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char l = text[0];
  if (l < 'A' || l > 'G') return 0;
  int semi = base[l - 'A'];
  size_t i = 1;
  if (i < text.size() && text[i] == '#') { semi++; i++; }
  else if (i < text.size() && text[i] == 'b') { semi--; i++; }
  if (i >= text.size()) return 0;
  int octave = 0;
  bool neg = false;
  if (text[i] == '-') { neg = true; i++; }
  if (i >= text.size() || !isdigit(static_cast<unsigned char>(text[i]))) return 0;
  while (i < text.size() && isdigit(static_cast<unsigned char>(text[i]))) octave = octave * 10 + (text[i++] - '0');
  // Accent marks such as "!" or "?" would fail here. ParsePatternTokens strips them before
  // calling.
  if (i != text.size()) return 0;
  if (neg) octave = -octave;
  int midi = (octave + 1) * 12 + semi;
  *ok = true;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The whole string must be consumed by strtod, so "12ms" fails rather than reading 12.
double ParseNumber(const std::string& where, const std::string& v) {
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  // The empty check is needed because strtod on "" leaves end at the terminator, which would pass
  // the *end test.
  if (v.empty() || *end != 0) Fail(where, "not a number: '" + v + "'");
  return d;
}

// Applies one key=value to an instrument; false when the key is not an instrument key.
bool SetInstrumentKey(Instrument& in, const std::string& where, const std::string& k, const std::string& v) {
  // The number is parsed only inside the numeric branches, so the enum keys never try to read
  // their value as a number.
  auto num = [&] { return ParseNumber(where, v); };
  if (k == "wave") {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine}, {"tri", Wave::Tri},
        {"saw", Wave::Saw}, {"square", Wave::Square}, {"pulse", Wave::Pulse},
        {"noise", Wave::Noise}, {"fm", Wave::Fm}};
    auto it = waves.find(v);
    if (it == waves.end()) Fail(where, "unknown wave '" + v + "'");
    in.wave = it->second;
  } else if (k == "filter") {
    static const std::map<std::string, FilterMode> modes = {{"none", FilterMode::None},
        {"lp", FilterMode::Low}, {"hp", FilterMode::High}, {"bp", FilterMode::Band}};
    auto it = modes.find(v);
    if (it == modes.end()) Fail(where, "unknown filter '" + v + "'");
    in.filter = it->second;
  } else if (k == "note") {
    bool ok = false;
    in.freq = NoteFrequency(v, &ok);
    if (!ok) Fail(where, "bad note '" + v + "'");
  }
  else if (k == "duty") in.duty = num();
  else if (k == "detune") in.detune = num();
  else if (k == "sub") in.sub = num();
  else if (k == "noise") in.noise = num();
  else if (k == "fmratio") in.fmRatio = num();
  else if (k == "fmindex") in.fmIndex = num();
  else if (k == "fmdecay") in.fmDecay = num();
  else if (k == "a") in.attack = num();
  else if (k == "d") in.decay = num();
  else if (k == "s") in.sustain = num();
  else if (k == "r") in.release = num();
  else if (k == "sweep") in.sweep = num();
  else if (k == "sweeptime") in.sweepTime = num();
  else if (k == "vib") in.vib = num();
  else if (k == "vibrate") in.vibRate = num();
  else if (k == "vibdelay") in.vibDelay = num();
  else if (k == "cut") in.cut = num();
  else if (k == "res") in.res = std::clamp(num(), 0.0, 0.97);
  else if (k == "fenv") in.fenv = num();
  else if (k == "fdecay") in.fdecay = num();
  else if (k == "keytrack") in.keytrack = num();
  else if (k == "drive") in.drive = num();
  else if (k == "gain") in.gain = num();
  else if (k == "freq") in.freq = num();
  else if (k == "echo") in.echoMs = num();
  else if (k == "fb") in.echoFb = std::clamp(num(), 0.0, 0.95);
  else if (k == "echomix") in.echoMix = num();
  else if (k == "rev") in.rev = num();
  else return false;
  return true;
}

// ---------------------------------------------------------------- voice rendering

double PolyBlep(double t, double dt) {
  // t is the oscillator phase in [0, 1) and dt is the phase step per sample. Only the sample just
  // after the wrap and the sample just before it get a correction. Just after, the correction runs
  // from -1 up to 0; just before, from 0 up to 1. This rounds off the step discontinuity.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

struct Osc {
  double phase = 0;
  double Tick(Wave w, double f, double rate, double duty, Rng& rng, double fmPhaseMod) {
    // Capping the step at 0.49 keeps the frequency below Nyquist. It also keeps dt under 0.5, so
    // the two PolyBlep regions never overlap and one subtraction below is enough to wrap the
    // phase.
    double dt = std::min(f / rate, 0.49);
    double out = 0;
    switch (w) {
      case Wave::Sine:
      case Wave::Fm: out = std::sin(2 * kPi * phase + fmPhaseMod); break;
      // Maps phase 0 to +1, phase 0.5 to -1, and back to +1, giving a triangle with no
      // discontinuity to correct.
      case Wave::Tri: out = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
      case Wave::Saw: out = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
      case Wave::Square:
      case Wave::Pulse: {
        double d = (w == Wave::Square) ? 0.5 : std::clamp(duty, 0.05, 0.95);
        // The rising edge sits at phase 0 and gets +blep. The falling edge sits at phase d, and
        // shifting the phase by 1-d moves it to 0 so it gets -blep. With duty 0.25, phase 0.25
        // becomes 0 in the shifted copy.
        out = (phase < d ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 1.0 - d, 1.0), dt);
        break;
      }
      // Noise ignores the frequency, but the phase still advances.
      case Wave::Noise: out = rng.Bipolar(); break;
    }
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    return out;
  }
};

// Zero-delay-feedback state-variable filter.
struct Svf {
  // The two integrator states of the trapezoidal filter. They carry across samples and across
  // calls with a changing cutoff.
  double ic1 = 0, ic2 = 0;
  double Tick(FilterMode mode, double x, double cutoff, double res, double rate) {
    // The cutoff is clamped to between 20 Hz and 0.45 of the rate, so tan() below stays finite. At
    // the upper limit, tan(0.45*pi) is about 6.3.
    double fc = std::clamp(cutoff, 20.0, rate * 0.45);
    double g = std::tan(kPi * fc / rate);
    // k is the damping. res 0 gives k = 2, the flattest response, and res 0.97 gives k = 0.06, a
    // sharp peak.
    double k = 2.0 - 2.0 * res;
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1, a3 = g * a2;
    double v3 = x - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    switch (mode) {
      case FilterMode::Low: return v2;
      // Highpass is the input minus the damped bandpass minus the lowpass.
      case FilterMode::High: return x - k * v1 - v2;
      case FilterMode::Band: return v1;
      case FilterMode::None: break;
    }
    // FilterMode::None returns the input unchanged, though the state still updates. RenderNote
    // never calls it with None.
    return x;
  }
};

// Renders one note of an instrument into buf from sample start.
void RenderNote(const Instrument& in, double freq, double velocity, double startSec, double durSec,
                double rate, uint32_t seed, std::vector<double>& buf) {
  // The note start is rounded to the nearest sample. The note is added into buf, so notes on one
  // bus overlap and sum.
  const size_t start = static_cast<size_t>(std::llround(startSec * rate));
  const double holdSamples = durSec * rate;
  const double relSamples = std::max(1.0, in.release * 0.001 * rate);
  // The release envelope is exp(-5*t/rel), so rendering 1.2 release lengths past the hold lets it
  // fall to about e^-6, roughly 0.25 %, before the note is cut.
  const size_t total = static_cast<size_t>(holdSamples + relSamples * 1.2) + 1;
  if (buf.size() < start + total) buf.resize(start + total, 0.0);

  // Each note gets its own generator from its seed, so noise and the noise mix repeat exactly for
  // the same schedule.
  Rng rng(seed);
  Osc o1, o2, osub, mod;
  // Starts the detuned copy at a different phase than o1, so the two do not begin in perfect step.
  o2.phase = 0.37;
  Svf filt;
  // An attack of 0 gives att 0, so the ramp branch below never runs and the note starts on its
  // decay curve.
  const double att = std::max(0.0, in.attack * 0.001 * rate);
  // The decay, sweep and filter-envelope times have a floor of one sample, because each one is
  // divided by below.
  const double dec = std::max(1.0, in.decay * 0.001 * rate);
  const double swT = std::max(1.0, in.sweepTime * 0.001 * rate);
  const double fdT = std::max(1.0, in.fdecay * 0.001 * rate);
  const double fmT = in.fmDecay > 0 ? in.fmDecay * 0.001 * rate : 0;
  const double vibD = in.vibDelay * 0.001 * rate;
  const double detuneRatio = std::pow(2.0, in.detune / 1200.0);
  // Scales the cutoff with pitch relative to middle C. With keytrack 1, a C5 (about 523 Hz)
  // doubles the cutoff; with keytrack 0, the ratio is 1.
  const double keyRatio = std::pow(freq / 261.63, in.keytrack);
  // A full-scale input to tanh(x*(1+drive)) gives tanh(1+drive). Dividing by that maps it back to
  // 1, so adding drive adds distortion without raising the peak.
  const double driveNorm = in.drive > 0 ? 1.0 / std::tanh(1.0 + in.drive) : 1.0;
  double levelAtRelease = 0;
  double prevEnv = 0;
  for (size_t i = 0; i < total; ++i) {
    const double t = static_cast<double>(i);
    double env;
    if (t < holdSamples) {
      if (t < att) env = t / att;
      else env = in.sustain + (1.0 - in.sustain) * std::exp(-(t - att) * 5.0 / dec);
      // Tracks the last held level, so the release starts from wherever the note was. A note
      // shorter than its attack releases from a partial ramp.
      levelAtRelease = env;
    } else {
      env = levelAtRelease * std::exp(-(t - holdSamples) * 5.0 / relSamples);
    }
    // Very short attack ramps avoid clicks without dulling the transient.
    if (att < 1.0 && i < 8) env *= (i + 1) / 8.0;
    prevEnv = env;
    // The pitch starts `sweep` semitones away and glides back to the written pitch. For example,
    // sweep=12 starts an octave up.
    double semis = in.sweep * std::exp(-t * 5.0 / swT);
    if (in.vib > 0 && t > vibD) semis += in.vib * std::sin(2 * kPi * in.vibRate * (t - vibD) / rate);
    const double f = freq * std::pow(2.0, semis / 12.0);
    double fmMod = 0;
    if (in.wave == Wave::Fm) {
      // The modulation index falls with time constant fmdecay; fmdecay 0 keeps it constant. The
      // modulator runs at f*fmRatio on its own phase, and its sample is taken before that phase
      // advances.
      double idx = in.fmIndex * (fmT > 0 ? std::exp(-t / fmT) : 1.0);
      fmMod = idx * std::sin(2 * kPi * mod.phase);
      mod.phase += f * in.fmRatio / rate;
      mod.phase -= std::floor(mod.phase);
    }
    double x = o1.Tick(in.wave, f, rate, in.duty, rng, fmMod);
    // The detuned copy is averaged with o1, which keeps the level the same. The sub sine an octave
    // below and the noise are added on top, which raises it.
    if (in.detune != 0) x = 0.5 * (x + o2.Tick(in.wave, f * detuneRatio, rate, in.duty, rng, fmMod));
    if (in.sub > 0) x += in.sub * osub.Tick(Wave::Sine, f * 0.5, rate, 0.5, rng, 0);
    if (in.noise > 0) x += in.noise * rng.Bipolar();
    if (in.filter != FilterMode::None) {
      // The filter envelope opens the cutoff by fenv octaves at the note start and decays back to
      // cut*keyRatio.
      double cutoff = in.cut * keyRatio * std::pow(2.0, in.fenv * std::exp(-t * 5.0 / fdT));
      x = filt.Tick(in.filter, x, cutoff, in.res, rate);
    }
    if (in.drive > 0) x = std::tanh(x * (1.0 + in.drive)) * driveNorm;
    buf[start + i] += x * env * velocity * in.gain;
  }
  (void)prevEnv;
}

// ---------------------------------------------------------------- bus effects

void ApplyEcho(std::vector<double>& buf, double rate, double ms, double fb, double mix) {
  // Nothing happens for a delay of zero or below, or one shorter than a sample. The buffer is not
  // extended, so echoes past its end are lost, and callers pad first.
  if (ms <= 0) return;
  const size_t d = static_cast<size_t>(ms * 0.001 * rate);
  if (d == 0) return;
  // A circular delay line of d samples: each step reads what was written d samples earlier.
  std::vector<double> line(d, 0.0);
  size_t pos = 0;
  double lp = 0;
  for (double& s : buf) {
    double delayed = line[pos];
    // A one-pole lowpass on the delayed signal. Each repeat passes through it again, so later
    // echoes are darker.
    lp += 0.35 * (delayed - lp);  // echoes get darker
    line[pos] = s + lp * fb;
    s += mix * lp;
    pos = (pos + 1) % d;
  }
}

// A compact Schroeder-Moorer reverb: parallel damped combs and serial allpasses.
std::vector<double> Reverb(const std::vector<double>& in, double rate, double room, double damp) {
  // Comb and allpass lengths in samples at 44100 Hz. `scale` shrinks them for other rates, so
  // 22050 Hz halves each one.
  static const int combLen[6] = {1116, 1188, 1277, 1356, 1422, 1491};
  static const int apLen[2] = {556, 441};
  const double scale = rate / 44100.0;
  std::vector<double> out(in.size(), 0.0);
  // The room size sets the comb feedback between 0.70 and 0.98.
  const double fb = 0.70 + 0.28 * std::clamp(room, 0.0, 1.0);
  for (int c = 0; c < 6; ++c) {
    size_t n = std::max<size_t>(1, static_cast<size_t>(combLen[c] * scale));
    std::vector<double> line(n, 0.0);
    size_t p = 0;
    double store = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      double y = line[p];
      // A one-pole lowpass inside each comb's feedback. Higher damp removes highs faster on each
      // pass.
      store = y * (1 - damp) + store * damp;
      line[p] = in[i] * 0.15 + store * fb;
      out[i] += y;
      p = (p + 1) % n;
    }
  }
  // Two allpasses in series, each with gain 0.5, diffuse the sum of the combs. The output is as
  // long as the input, so the reverb tail is cut unless the caller padded the input.
  for (int a = 0; a < 2; ++a) {
    size_t n = std::max<size_t>(1, static_cast<size_t>(apLen[a] * scale));
    std::vector<double> line(n, 0.0);
    size_t p = 0;
    for (double& s : out) {
      double b = line[p];
      line[p] = s + b * 0.5;
      s = b - s;
      p = (p + 1) % n;
    }
  }
  return out;
}

void DcBlock(std::vector<double>& buf, double rate) {
  // A first-order highpass with its corner near 18 Hz. At 44100 Hz, r is about 0.99744.
  const double r = 1.0 - (2 * kPi * 18.0 / rate);
  double x1 = 0, y1 = 0;
  for (double& s : buf) {
    double y = s - x1 + r * y1;
    x1 = s;
    y1 = y;
    s = y;
  }
}

double Peak(const std::vector<double>& b) {
  double p = 0;
  for (double s : b) p = std::max(p, std::fabs(s));
  return p;
}

double Rms(const std::vector<double>& b) {
  // An empty buffer counts as RMS 0.
  if (b.empty()) return 0;
  double e = 0;
  for (double s : b) e += s * s;
  return std::sqrt(e / b.size());
}

// Smooth peak limiter; "prime" runs the detector over the buffer's end first so a
// looping track gets the same gain on both sides of its seam.
void Limit(std::vector<double>& b, double rate, double threshold, bool prime) {
  // The release coefficient for a 0.12 s time constant. The detector jumps up to any peak at once
  // and relaxes back toward the threshold.
  const double rel = std::exp(-1.0 / (0.12 * rate));
  double env = threshold;
  if (prime) {
    // The detector runs over the last second first, so gain already held at the loop end carries
    // over to the start.
    size_t from = b.size() > static_cast<size_t>(rate) ? b.size() - static_cast<size_t>(rate) : 0;
    for (size_t i = from; i < b.size(); ++i) env = std::max(std::fabs(b[i]), env * rel + threshold * (1 - rel));
  }
  for (double& s : b) {
    env = std::max(std::fabs(s), env * rel + threshold * (1 - rel));
    // Since the envelope is never below the current sample, any sample above the threshold is
    // scaled to exactly the threshold. For a threshold of 0.8, a sample of 1.0 becomes 0.8.
    if (env > threshold) s *= threshold / env;
  }
}

void WriteWav(const std::string& path, const std::vector<double>& b, int rate) {
  std::ofstream f(path, std::ios::binary);
  if (!f) Fail(path, "cannot write");
  auto u32 = [&](uint32_t v) { f.put(v & 255); f.put((v >> 8) & 255); f.put((v >> 16) & 255); f.put((v >> 24) & 255); };
  auto u16 = [&](uint16_t v) { f.put(v & 255); f.put((v >> 8) & 255); };
  const uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
  f.write("RIFF", 4); u32(36 + dataBytes); f.write("WAVE", 4);
  // The PCM header: chunk size 16, format 1, one channel, the rate, byte rate rate*2, block align
  // 2, 16 bits. Together with "RIFF" and "data" the header is 44 bytes.
  f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  f.write("data", 4); u32(dataBytes);
  for (double s : b) {
    // Values are clamped to [-1, 1] and scaled by 32767, so -1 becomes -32767, not -32768.
    long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
}

// ---------------------------------------------------------------- text helpers

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Splits at the first '=', so "a=b=c" gives key "a" and value "b=c".
bool SplitKey(const std::string& word, std::string* k, std::string* v) {
  size_t eq = word.find('=');
  if (eq == std::string::npos) return false;
  *k = word.substr(0, eq);
  *v = word.substr(eq + 1);
  return true;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream f(path);
  if (!f) Fail(path, "cannot open");
  std::vector<std::string> lines;
  std::string l;
  while (std::getline(f, l)) {
    // '#' starts a comment at the start of a line or after a blank (F#3 is a note).
    for (size_t i = 0; i < l.size(); ++i) {
      // Only a '#' at the line start or after a blank starts a comment. The carriage return is
      // removed after this, so a commented line loses its CR with the comment.
      if (l[i] == '#' && (i == 0 || l[i - 1] == ' ' || l[i - 1] == '\t')) {
        l.resize(i);
        break;
      }
    }
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

using InstrumentTable = std::map<std::string, Instrument>;

// "inst NAME [BASE] key=value ..." (BASE: an instrument to start from).
void ParseInstrumentLine(InstrumentTable& table, const std::vector<std::string>& w, const std::string& where) {
  if (w.size() < 2) Fail(where, "inst needs a name");
  // Each definition starts from defaults. A bare word replaces everything set so far with a copy
  // of that earlier instrument, so the base must come before the keys.
  Instrument in;
  for (size_t i = 2; i < w.size(); ++i) {
    std::string k, v;
    if (!SplitKey(w[i], &k, &v)) {
      auto it = table.find(w[i]);
      if (it == table.end()) Fail(where, "unknown base instrument '" + w[i] + "'");
      in = it->second;
      continue;
    }
    if (!SetInstrumentKey(in, where, k, v)) Fail(where, "unknown instrument key '" + k + "'");
  }
  // Redefining a name replaces the earlier instrument for every later line that uses it.
  table[w[1]] = in;
}

// ---------------------------------------------------------------- songs

struct Hit {
  // Written pitches before any transposing; ScheduleSong applies the song and pattern shifts.
  std::vector<double> freqs;  // empty: the instrument's own pitch
  double velocity = 0.8;
  int steps = 1;
  // Rests keep rest true with one step. Tie steps have rest true and steps 0, which
  // ParsePatternTokens and ScheduleSong both rely on to tell them apart.
  bool rest = true;
};

struct Pattern {
  int res = 4;
  std::vector<Hit> steps;  // one entry per step; ties folded into the previous note's length
  std::vector<size_t> bars;  // steps between "|" marks, checked against the bar length
  // Steps since the last "|". It persists across several "pat" lines with one name, so bars may
  // span lines.
  size_t sinceMark = 0;
  bool marked = false;
};

struct Song {
  double tempo = 120;
  int beats = 4;
  bool loop = true;
  double reverbMix = 0.15, room = 0.7, damp = 0.35;
  double levelDb = -16;
  int transpose = 0;  // semitones for every written note (not for drum hits)
  InstrumentTable instruments;
  std::map<std::string, Pattern> patterns;
  struct Track { std::string inst; std::vector<std::string> items; };
  struct Section { int bars = 4; std::vector<Track> tracks; };
  std::map<std::string, Section> sections;
  std::vector<std::string> order;
};

std::vector<double> ChordFrequencies(const std::string& tok, const std::string& where) {
  // "<A3m>": root with octave, then quality.
  std::string body = tok.substr(1, tok.size() - 2);
  size_t i = 1;
  if (i < body.size() && (body[i] == '#' || body[i] == 'b')) i++;
  while (i < body.size() && isdigit(static_cast<unsigned char>(body[i]))) i++;
  bool ok = false;
  double root = NoteFrequency(body.substr(0, i), &ok);
  if (!ok) Fail(where, "bad chord '" + tok + "'");
  static const std::map<std::string, std::vector<int>> q = {
      {"", {0, 4, 7}}, {"maj", {0, 4, 7}}, {"m", {0, 3, 7}}, {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}}, {"M7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},
      {"5", {0, 7, 12}}, {"dim", {0, 3, 6}}, {"aug", {0, 4, 8}}, {"add9", {0, 4, 7, 14}},
      {"madd9", {0, 3, 7, 14}}};
  auto it = q.find(body.substr(i));
  if (it == q.end()) Fail(where, "unknown chord quality in '" + tok + "'");
  std::vector<double> out;
  for (int s : it->second) out.push_back(root * std::pow(2.0, s / 12.0));
  return out;
}

void ParsePatternTokens(Pattern& p, const std::vector<std::string>& toks, size_t from, const std::string& where) {
  for (size_t i = from; i < toks.size(); ++i) {
    std::string t = toks[i];
    // "|" adds no step. It records how many steps the bar had, for the check at the end of
    // ParseSong.
    if (t == "|") {
      p.bars.push_back(p.sinceMark);
      p.sinceMark = 0;
      p.marked = true;
      continue;
    }
    p.sinceMark++;
    Hit h;
    // "r" is a rest as well as ".".
    if (t == "." || t == "r") { p.steps.push_back(h); continue; }
    if (t == "-") {
      // Tie: lengthen the last sounding note; the step itself stays silent.
      for (auto it = p.steps.rbegin(); it != p.steps.rend(); ++it) {
        if (!it->rest) { it->steps += 1; break; }
        if (it->steps == 0) continue;
        break;
      }
      Hit tie;
      tie.steps = 0;
      p.steps.push_back(tie);
      continue;
    }
    h.rest = false;
    if (t == "x") { h.velocity = 0.75; p.steps.push_back(h); continue; }
    if (t == "X") { h.velocity = 1.0; p.steps.push_back(h); continue; }
    if (t == "o") { h.velocity = 0.4; p.steps.push_back(h); continue; }
    // An accent or soft mark sets the velocity for a note or chord token. Plain notes keep the
    // default 0.8.
    if (t.back() == '!') { h.velocity = 1.0; t.pop_back(); }
    else if (t.back() == '?') { h.velocity = 0.45; t.pop_back(); }
    // Angle-bracket tokens are named chords. Anything else is read as "+"-joined notes, and an
    // empty part such as in "C4++E4" fails.
    if (t.size() > 2 && t.front() == '<' && t.back() == '>') {
      h.freqs = ChordFrequencies(t, where);
    } else {
      std::stringstream parts(t);
      std::string n;
      while (std::getline(parts, n, '+')) {
        bool ok = false;
        double f = NoteFrequency(n, &ok);
        if (!ok) Fail(where, "bad note '" + n + "' in token '" + toks[i] + "'");
        h.freqs.push_back(f);
      }
    }
    p.steps.push_back(h);
  }
}

// Reads a song file with its "include FILE" lines (paths relative to the file) expanded.
std::vector<std::pair<std::string, std::string>> ReadSongLines(const std::string& path, int depth) {
  // The depth limit also stops include cycles, which would otherwise recurse forever.
  if (depth > 8) Fail(path, "includes nested too deeply");
  std::vector<std::pair<std::string, std::string>> out;
  auto lines = ReadLines(path);
  const size_t slash = path.find_last_of('/');
  // Includes resolve against the including file's directory, so nested includes follow their own
  // files.
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  for (size_t ln = 0; ln < lines.size(); ++ln) {
    auto w = Split(lines[ln]);
    // Only a line of exactly two words starting with "include" is an include.
    if (w.size() == 2 && w[0] == "include") {
      auto inc = ReadSongLines(dir + w[1], depth + 1);
      out.insert(out.end(), inc.begin(), inc.end());
      continue;
    }
    // Each line keeps "path:line" of the file it came from, so errors point into the included
    // file.
    out.emplace_back(path + ":" + std::to_string(ln + 1), lines[ln]);
  }
  return out;
}

Song ParseSong(const std::string& path) {
  Song s;
  auto located = ReadSongLines(path, 0);
  // Points into the sections map. std::map keeps element addresses stable when others are
  // inserted. While it is set, every line is a track until "end".
  Song::Section* open = nullptr;
  for (const auto& [where, line] : located) {
    auto w = Split(line);
    if (w.empty()) continue;
    if (open) {
      if (w[0] == "end") { open = nullptr; continue; }
      Song::Track tr;
      tr.inst = w[0];
      tr.items.assign(w.begin() + 1, w.end());
      if (tr.items.empty()) Fail(where, "track without patterns");
      open->tracks.push_back(tr);
      continue;
    }
    const std::string& k = w[0];
    // Statements need their exact word count. A "tempo" with two values falls through to "unknown
    // statement".
    if (k == "tempo" && w.size() == 2) s.tempo = ParseNumber(where, w[1]);
    else if (k == "beats" && w.size() == 2) s.beats = static_cast<int>(ParseNumber(where, w[1]));
    else if (k == "mode" && w.size() == 2) {
      if (w[1] != "loop" && w[1] != "once") Fail(where, "mode is loop or once");
      s.loop = w[1] == "loop";
    } else if (k == "level" && w.size() == 2) s.levelDb = ParseNumber(where, w[1]);
    else if (k == "transpose" && w.size() == 2) s.transpose = static_cast<int>(ParseNumber(where, w[1]));
    else if (k == "reverb" && w.size() >= 2) {
      s.reverbMix = ParseNumber(where, w[1]);
      for (size_t i = 2; i < w.size(); ++i) {
        std::string kk, vv;
        if (!SplitKey(w[i], &kk, &vv)) Fail(where, "reverb options are key=value");
        if (kk == "room") s.room = ParseNumber(where, vv);
        else if (kk == "damp") s.damp = ParseNumber(where, vv);
        else Fail(where, "unknown reverb option '" + kk + "'");
      }
    } else if (k == "inst") ParseInstrumentLine(s.instruments, w, where);
    else if (k == "pat" && w.size() >= 2) {
      // A second "pat" line with the same name appends to it. A res= given there changes the steps
      // per beat of the whole pattern.
      Pattern& p = s.patterns[w[1]];
      size_t from = 2;
      // rfind(..., 0) is a prefix test for "res=".
      if (w.size() > 2 && w[2].rfind("res=", 0) == 0) {
        p.res = static_cast<int>(ParseNumber(where, w[2].substr(4)));
        if (p.res < 1) Fail(where, "res must be at least 1");
        from = 3;
      }
      ParsePatternTokens(p, w, from, where);
    } else if (k == "sec" && w.size() >= 2) {
      // Reopening a section clears its tracks and redefines it. Without a bars= word it keeps its
      // earlier bar count, or 4 when new.
      open = &s.sections[w[1]];
      open->tracks.clear();
      for (size_t i = 2; i < w.size(); ++i) {
        std::string kk, vv;
        if (!SplitKey(w[i], &kk, &vv) || kk != "bars") Fail(where, "sec NAME bars=N");
        open->bars = static_cast<int>(ParseNumber(where, vv));
      }
    } else if (k == "order") s.order.assign(w.begin() + 1, w.end());
    else Fail(where, "unknown statement '" + k + "'");
  }
  if (open) Fail(path, "section not closed with 'end'");
  if (s.order.empty()) Fail(path, "no order line");
  // A pattern must fill whole bars, or the tracks of a section drift apart.
  for (const auto& [name, p] : s.patterns) {
    // Steps per bar: res 4 with 4 beats gives 16.
    const size_t bar = static_cast<size_t>(p.res) * s.beats;
    if (p.marked) {
      std::vector<size_t> bars = p.bars;
      // The steps after the last "|" count as a final bar, so a pattern ending in "|" has an empty
      // last bar and fails.
      bars.push_back(p.sinceMark);
      for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i] != bar)
          Fail(path, "pattern '" + name + "': bar " + std::to_string(i + 1) + " has " + std::to_string(bars[i]) +
                         " steps, not " + std::to_string(bar));
    }
    if (p.steps.empty() || p.steps.size() % bar != 0)
      Fail(path, "pattern '" + name + "' has " + std::to_string(p.steps.size()) + " steps, not whole bars of " +
                     std::to_string(bar));
  }
  return s;
}

struct NoteEvent {
  std::string inst;
  double freq, velocity, start, dur;
  uint32_t seed;
};

std::vector<NoteEvent> ScheduleSong(const Song& s, const std::string& path, double* lengthSec) {
  std::vector<NoteEvent> events;
  // For example, tempo 120 gives 0.5 s beats, and with 4 beats, 2 s bars.
  const double beatSec = 60.0 / s.tempo;
  const double barSec = beatSec * s.beats;
  // Applied only to written pitches (below), before the instrument pitch is filled in, so drum
  // hits keep their own pitch.
  const double songRatio = std::pow(2.0, s.transpose / 12.0);
  double secStart = 0;
  uint32_t serial = 1;
  for (const std::string& name : s.order) {
    auto sit = s.sections.find(name);
    if (sit == s.sections.end()) Fail(path, "order names unknown section '" + name + "'");
    const Song::Section& sec = sit->second;
    const double secEnd = secStart + sec.bars * barSec;
    for (const Song::Track& tr : sec.tracks) {
      auto iit = s.instruments.find(tr.inst);
      if (iit == s.instruments.end()) Fail(path, "section '" + name + "' uses unknown instrument '" + tr.inst + "'");
      // Every track starts at its section start and cycles its items until the section ends. "A B"
      // over four one-bar patterns plays A B A B.
      double t = secStart;
      size_t item = 0;
      while (t < secEnd - 1e-9) {
        std::string it = tr.items[item % tr.items.size()];
        item++;
        // "~" is one bar of silence.
        if (it == "~") { t += barSec; continue; }
        int repeat = 1, transpose = 0;
        size_t star = it.find('*');
        // "*N" is cut off before "@N" is looked for, so "PAT@+5*2" works but in "PAT*2@5" atoi
        // stops at '@' and the shift is dropped. atoi reads "+5" as 5.
        if (star != std::string::npos) { repeat = std::atoi(it.c_str() + star + 1); it = it.substr(0, star); }
        size_t at = it.find('@');
        if (at != std::string::npos) { transpose = std::atoi(it.c_str() + at + 1); it = it.substr(0, at); }
        auto pit = s.patterns.find(it);
        if (pit == s.patterns.end()) Fail(path, "section '" + name + "' uses unknown pattern '" + it + "'");
        const Pattern& p = pit->second;
        if (p.steps.empty()) Fail(path, "pattern '" + it + "' is empty");
        const double stepSec = beatSec / p.res;
        // Unlike `transpose`, this ratio multiplies every event, drum hits included.
        const double ratio = std::pow(2.0, transpose / 12.0);
        for (int r = 0; r < repeat && t < secEnd - 1e-9; ++r) {
          for (size_t i = 0; i < p.steps.size(); ++i) {
            const double st = t + i * stepSec;
            if (st >= secEnd - 1e-9) break;
            const Hit& h = p.steps[i];
            if (h.rest || h.steps == 0) continue;
            double dur = std::min(h.steps * stepSec, secEnd - st);
            std::vector<double> freqs = h.freqs;
            for (double& f : freqs) f *= songRatio;
            if (freqs.empty()) freqs.push_back(iit->second.freq);
            for (double f : freqs) {
              // Seeds mix the instrument's name hash with a serial that counts every note of the
              // song in order. Adding an earlier note therefore changes the noise of later ones.
              events.push_back({tr.inst, f * ratio, h.velocity, st, dur, HashText(tr.inst) ^ (serial * 2654435761u)});
              serial++;
            }
          }
          // The track time moves by the whole pattern length, even when the section end cut the
          // pattern short.
          t += p.steps.size() * stepSec;
        }
      }
    }
    secStart = secEnd;
  }
  *lengthSec = secStart;
  return events;
}

int RenderSong(const std::string& in, const std::string& out) {
  const double rate = 44100;
  Song s = ParseSong(in);
  double length = 0;
  auto events = ScheduleSong(s, in, &length);
  // The loop length is the sum of all sections. Notes may ring past it into the tail.
  const size_t loopLen = static_cast<size_t>(std::llround(length * rate));
  // One bus per instrument name. The map keeps bus order sorted, so summing is the same on every
  // run.
  std::map<std::string, std::vector<double>> buses;
  for (const auto& e : events) {
    const Instrument& inst = s.instruments.at(e.inst);
    RenderNote(inst, e.freq, e.velocity, e.start, e.dur, rate, e.seed, buses[e.inst]);
  }
  const size_t tailLen = static_cast<size_t>(5 * rate);
  std::vector<double> master(loopLen + tailLen, 0.0), send(loopLen + tailLen, 0.0);
  const bool verbose = std::getenv("KVO_SYNTH_VERBOSE") != nullptr;
  for (auto& [name, bus] : buses) {
    const Instrument& inst = s.instruments.at(name);
    // Padding every bus to the loop plus 5 s gives echo and reverb room. Anything ringing longer
    // is cut.
    bus.resize(loopLen + tailLen, 0.0);
    if (verbose) std::fprintf(stderr, "  %-8s rms %6.1f dB  peak %6.1f dB\n", name.c_str(),
                              20 * std::log10(Rms(bus) + 1e-12), 20 * std::log10(Peak(bus) + 1e-12));
    ApplyEcho(bus, rate, inst.echoMs, inst.echoFb, inst.echoMix);
    for (size_t i = 0; i < bus.size(); ++i) {
      master[i] += bus[i];
      // The reverb send is taken after the echo, so echoes are reverberated too.
      send[i] += bus[i] * inst.rev;
    }
  }
  auto wet = Reverb(send, rate, s.room, s.damp);
  for (size_t i = 0; i < master.size(); ++i) master[i] += wet[i] * s.reverbMix * 4.0;

  // The DC filter runs before the fold: being linear, the folded result is then
  // the filter's steady state on the repeating track, with no start-up transient.
  DcBlock(master, rate);
  if (s.loop) {
    // Fold everything that rings past the loop end onto its beginning: the
    // track then repeats without a seam, tails included.
    std::vector<double> loop(master.begin(), master.begin() + loopLen);
    // Tail sample loopLen+j lands on j mod loopLen, so a loop shorter than the tail wraps the tail
    // around more than once.
    for (size_t i = loopLen; i < master.size(); ++i) loop[(i - loopLen) % loopLen] += master[i];
    master.swap(loop);
  } else {
    // Trim the silent end of the tail, then fade the last 200 ms.
    size_t end = master.size();
    const double floor = Peak(master) * 0.0005;
    while (end > loopLen && std::fabs(master[end - 1]) < floor) end--;
    master.resize(end);
    const size_t fade = std::min<size_t>(master.size(), static_cast<size_t>(0.2 * rate));
    for (size_t i = 0; i < fade; ++i) master[master.size() - 1 - i] *= static_cast<double>(i) / fade;
  }
  const double rms = Rms(master);
  if (rms <= 0) Fail(in, "the song is silent");
  const double target = std::pow(10.0, s.levelDb / 20.0);
  // Scales the master to the target RMS. For example, level -16 gives 10^(-16/20), about 0.158.
  for (double& v : master) v *= target / rms;
  // -1.5 dBFS is about 0.841. The limiter works at 0.95 of it, about 0.80, and is primed for
  // looping tracks.
  const double ceiling = std::pow(10.0, -1.5 / 20.0);
  Limit(master, rate, ceiling * 0.95, s.loop);
  const double p = Peak(master);
  // Scales the track down only if a peak still exceeds the ceiling after limiting.
  if (p > ceiling) for (double& v : master) v *= ceiling / p;
  WriteWav(out, master, static_cast<int>(rate));
  std::printf("%s: %.2f s%s, %zu notes, tempo %.0f\n", out.c_str(), master.size() / rate,
              s.loop ? " (loop)" : "", events.size(), s.tempo);
  return 0;
}

// ---------------------------------------------------------------- effects

int RenderEffects(const std::string& in, const std::string& outDir) {
  const double rate = 22050;
  InstrumentTable table;
  auto lines = ReadLines(in);
  int count = 0;
  for (size_t ln = 0; ln < lines.size(); ++ln) {
    std::string where = in + ":" + std::to_string(ln + 1);
    auto w = Split(lines[ln]);
    if (w.empty()) continue;
    // Instruments may be defined between effects, but a layer sees only those defined above it.
    if (w[0] == "inst") { ParseInstrumentLine(table, w, where); continue; }
    if (w[0] != "effect" || w.size() < 2) Fail(where, "expected 'inst' or 'effect NAME'");
    const std::string name = w[1];
    // The code's defaults: peak -1 dB, no reverb, and a 400 ms tail.
    double peakDb = -1, revMix = 0, room = 0.5, damp = 0.4, tailMs = 400;
    for (size_t i = 2; i < w.size(); ++i) {
      std::string k, v;
      if (!SplitKey(w[i], &k, &v)) Fail(where, "effect options are key=value");
      if (k == "peak") peakDb = ParseNumber(where, v);
      else if (k == "reverb") revMix = ParseNumber(where, v);
      else if (k == "room") room = ParseNumber(where, v);
      else if (k == "damp") damp = ParseNumber(where, v);
      else if (k == "tail") tailMs = ParseNumber(where, v);
      else Fail(where, "unknown effect option '" + k + "'");
    }
    std::vector<double> mix;
    uint32_t layer = 0;
    bool closed = false;
    // Consumes the layer lines up to "end" with the same index, so the outer loop resumes after
    // the effect.
    for (++ln; ln < lines.size(); ++ln) {
      where = in + ":" + std::to_string(ln + 1);
      auto lw = Split(lines[ln]);
      if (lw.empty()) continue;
      if (lw[0] == "end") { closed = true; break; }
      if (lw[0] != "layer") Fail(where, "expected 'layer' or 'end'");
      Instrument inst;
      double at = 0, dur = 100;
      for (size_t i = 1; i < lw.size(); ++i) {
        std::string k, v;
        if (!SplitKey(lw[i], &k, &v)) {
          auto it = table.find(lw[i]);
          if (it == table.end()) Fail(where, "unknown instrument '" + lw[i] + "'");
          inst = it->second;
          continue;
        }
        if (k == "at") at = ParseNumber(where, v);
        else if (k == "dur") dur = ParseNumber(where, v);
        else if (!SetInstrumentKey(inst, where, k, v)) Fail(where, "unknown layer key '" + k + "'");
      }
      std::vector<double> bus;
      // Layers play at velocity 1. The seed comes from the effect name and the layer's position in
      // it, so each layer gets different noise and the effects do not affect each other's seeds.
      RenderNote(inst, inst.freq, 1.0, at * 0.001, dur * 0.001, rate, HashText(name) + 7919u * ++layer, bus);
      ApplyEcho(bus, rate, inst.echoMs, inst.echoFb, inst.echoMix);
      if (mix.size() < bus.size()) mix.resize(bus.size(), 0.0);
      for (size_t i = 0; i < bus.size(); ++i) mix[i] += bus[i];
    }
    if (!closed) Fail(where, "effect '" + name + "' not closed with 'end'");
    if (mix.empty()) Fail(where, "effect '" + name + "' has no layers");
    // The tail padding gives the reverb room to ring, since Reverb returns no more samples than it
    // is given.
    mix.resize(mix.size() + static_cast<size_t>(tailMs * 0.001 * rate), 0.0);
    if (revMix > 0) {
      auto wet = Reverb(mix, rate, room, damp);
      for (size_t i = 0; i < mix.size(); ++i) mix[i] += wet[i] * revMix;
    }
    DcBlock(mix, rate);
    // Trim the inaudible end and fade the last 15 ms so nothing clicks.
    const double p0 = Peak(mix);
    if (p0 <= 0) Fail(where, "effect '" + name + "' is silent");
    size_t end = mix.size();
    while (end > 1 && std::fabs(mix[end - 1]) < p0 * 0.001) end--;
    mix.resize(end);
    const size_t fade = std::min<size_t>(mix.size(), static_cast<size_t>(0.015 * rate));
    for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;
    // Scales the final peak to peakDb. The default -1 dB gives about 0.891.
    const double gain = std::pow(10.0, peakDb / 20.0) / Peak(mix);
    for (double& v : mix) v *= gain;
    WriteWav(outDir + "/" + name + ".wav", mix, static_cast<int>(rate));
    count++;
  }
  std::printf("%s: %d effects\n", in.c_str(), count);
  return 0;
}

// ---------------------------------------------------------------- measuring

// Reads a 16-bit PCM WAV (any channel count; channels are averaged).
bool ReadWav(const std::string& path, std::vector<double>* out, int* rate, int* channels) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Fields are little-endian.
  auto u16 = [&](size_t o) { return static_cast<uint32_t>(d[o] | (d[o + 1] << 8)); };
  auto u32 = [&](size_t o) { return u16(o) | (u16(o + 2) << 16); };
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
      std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
    return false;
  size_t pos = 12;
  int bits = 0;
  *channels = 0;
  while (pos + 8 <= d.size()) {
    std::string id(d.begin() + pos, d.begin() + pos + 4);
    size_t len = u32(pos + 4);
    size_t body = pos + 8;
    if (id == "fmt " && body + 16 <= d.size()) {
      *channels = static_cast<int>(u16(body + 2));
      *rate = static_cast<int>(u32(body + 4));
      bits = static_cast<int>(u16(body + 14));
    } else if (id == "data") {
      // The format must come before the data and must be 16-bit, or the file is rejected.
      if (bits != 16 || *channels < 1) return false;
      // A data length past the end of the file is cut to the bytes present.
      len = std::min(len, d.size() - body);
      const size_t frames = len / (2 * *channels);
      out->assign(frames, 0.0);
      for (size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < *channels; ++c)
          sum += static_cast<int16_t>(u16(body + (i * *channels + c) * 2)) / 32768.0;
        (*out)[i] = sum / *channels;
      }
      return true;
    }
    pos = body + len + (len & 1);
  }
  return false;
}

// One report line per file: length, peak, RMS, DC, clipped samples, onset and,
// for looping tracks, the jump across the seam.
int Measure(int argc, char** argv) {
  bool seamColumn = false;
  // "--seam" is recognised only as the first argument after "stats".
  if (argc > 0 && std::string(argv[0]) == "--seam") {
    seamColumn = true;
    argc--;
    argv++;
  }
  std::printf("%-24s %8s %6s %8s %8s %9s %5s %8s%s\n", "file", "seconds", "rate", "peak dB", "rms dB", "dc",
              "clip", "onset ms", seamColumn ? "   seam dB" : "");
  int bad = 0;
  for (int i = 0; i < argc; ++i) {
    std::vector<double> b;
    int rate = 0, ch = 0;
    std::string path = argv[i];
    // Without a slash, npos+1 wraps to 0 and the whole path is the label.
    std::string label = path.substr(path.find_last_of('/') + 1);
    // A file with no samples counts as unreadable.
    if (!ReadWav(path, &b, &rate, &ch) || b.empty()) {
      std::printf("%-24s unreadable\n", label.c_str());
      bad++;
      continue;
    }
    double mean = 0;
    size_t clip = 0, onset = b.size();
    for (size_t k = 0; k < b.size(); ++k) {
      mean += b[k];
      // Counts samples at full scale: 32767 reads as 32767/32768, and -32768 reads as -1.
      if (std::fabs(b[k]) >= 32767.0 / 32768.0) clip++;
      // The onset is the first sample at 0.01 (-40 dB) or louder. A quieter file reports its full
      // length.
      if (onset == b.size() && std::fabs(b[k]) >= 0.01) onset = k;
    }
    mean /= b.size();
    // Seam: the step from the last sample to the first, against the steps of the
    // music itself (0 dB = as large as the largest 1 % of its sample-to-sample steps).
    std::vector<double> steps(b.size() - 1);
    for (size_t k = 1; k < b.size(); ++k) steps[k - 1] = std::fabs(b[k] - b[k - 1]);
    double typical = 0;
    if (!steps.empty()) {
      // The 99th-percentile step size, found with nth_element, without sorting the whole list.
      auto nth = steps.begin() + static_cast<long>(steps.size() * 0.99);
      std::nth_element(steps.begin(), nth, steps.end());
      typical = *nth;
    }
    const double seam = std::fabs(b.front() - b.back());
    std::printf("%-24s %8.3f %6d %8.2f %8.2f %9.5f %5zu %8.1f", label.c_str(),
                static_cast<double>(b.size()) / rate, rate, 20 * std::log10(Peak(b) + 1e-12),
                20 * std::log10(Rms(b) + 1e-12), mean, clip, onset * 1000.0 / rate);
    // 0 dB means the wrap from the last sample to the first is as large as the 99th-percentile
    // step. Higher values mean a jump larger than the music's own.
    if (seamColumn) std::printf(" %9.1f", 20 * std::log10((seam + 1e-9) / (typical + 1e-9)));
    std::printf("\n");
  }
  // The exit status is 1 if any file was unreadable.
  return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // "stats --seam" with no files prints only the header and returns 0.
  if (argc >= 3 && std::string(argv[1]) == "stats") return Measure(argc - 2, argv + 2);
  if (argc == 4 && std::string(argv[1]) == "song") return RenderSong(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "sfx") return RenderEffects(argv[2], argv[3]);
  // Any other arguments print the usage and exit with status 2.
  std::fprintf(stderr, "usage: kvo_synth song IN.song OUT.wav | kvo_synth sfx IN.sfx OUTDIR | kvo_synth stats FILE.wav...\n");
  return 2;
}
