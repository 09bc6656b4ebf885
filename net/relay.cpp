// kvo_netrelay: a bad network between two linked cabinets on one machine,
// for the tests. The joiner sends to the relay's port; the relay passes
// every datagram on to the host's port and the answers back, each one late,
// jittered, dropped, doubled or held back by a schedule drawn from a seed.
//
//   kvo_netrelay LISTEN_PORT HOST_PORT [--seed N] [--delay MS] [--jitter MS]
//                [--loss PERCENT] [--dup PERCENT] [--reorder PERCENT]
//                [--pause-at MS --pause-for MS] [--kill-after MS]
//
// --delay is one way (the round trip is twice it). --pause-at holds every
// datagram from that many ms after the first one for --pause-for ms (the
// link stops, then everything held arrives at once). It prints its counts
// on standard error when it is stopped (SIGTERM/SIGINT).
#include <enet/enet.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Datagram {
  double due = 0;
  bool toHost = false;
  std::vector<unsigned char> bytes;
};

volatile std::sig_atomic_t stopRequested = 0;
void OnStop(int) { stopRequested = 1; }

double NowMs() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) / 1000.0;
}

bool Number(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == 0 && out >= 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kvo_netrelay LISTEN_PORT HOST_PORT [--seed N] [--delay MS] [--jitter MS] "
                         "[--loss PERCENT] [--dup PERCENT] [--reorder PERCENT] [--pause-at MS --pause-for MS]\n");
    return 2;
  }
  double listenPort = 0, hostPort = 0, seed = 1, delay = 0, jitter = 0, loss = 0, dup = 0, reorder = 0;
  double pauseAt = -1, pauseFor = 0;
  if (!Number(argv[1], listenPort) || !Number(argv[2], hostPort) || listenPort < 1 || listenPort > 65535 ||
      hostPort < 1 || hostPort > 65535) {
    std::fprintf(stderr, "kvo_netrelay: ports are 1..65535\n");
    return 2;
  }
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    double v = 0;
    if (!Number(argv[i + 1], v)) {
      std::fprintf(stderr, "kvo_netrelay: %s needs a number\n", a.c_str());
      return 2;
    }
    if (a == "--seed") seed = v;
    else if (a == "--delay") delay = v;
    else if (a == "--jitter") jitter = v;
    else if (a == "--loss") loss = v;
    else if (a == "--dup") dup = v;
    else if (a == "--reorder") reorder = v;
    else if (a == "--pause-at") pauseAt = v;
    else if (a == "--pause-for") pauseFor = v;
    else {
      std::fprintf(stderr, "kvo_netrelay: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  std::signal(SIGTERM, OnStop);
  std::signal(SIGINT, OnStop);
  if (enet_initialize() != 0) return 1;
  ENetSocket front = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  ENetSocket back = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  ENetAddress listen{};
  enet_address_set_host(&listen, "127.0.0.1");
  listen.port = static_cast<enet_uint16>(listenPort);
  ENetAddress any{};
  enet_address_set_host(&any, "127.0.0.1");
  any.port = 0;
  if (front == ENET_SOCKET_NULL || back == ENET_SOCKET_NULL || enet_socket_bind(front, &listen) != 0 ||
      enet_socket_bind(back, &any) != 0) {
    std::fprintf(stderr, "kvo_netrelay: cannot open the ports\n");
    return 1;
  }
  enet_socket_set_option(front, ENET_SOCKOPT_NONBLOCK, 1);
  enet_socket_set_option(back, ENET_SOCKOPT_NONBLOCK, 1);
  ENetAddress host{};
  enet_address_set_host(&host, "127.0.0.1");
  host.port = static_cast<enet_uint16>(hostPort);
  ENetAddress joiner{};
  bool joinerKnown = false;

  std::mt19937_64 random(static_cast<uint64_t>(seed));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<Datagram> queue;
  double firstAt = -1;
  long long passed = 0, dropped = 0, doubled = 0, held = 0;
  unsigned char buffer[4096];

  auto schedule = [&](bool toHost, const unsigned char* data, size_t size) {
    const double now = NowMs();
    if (firstAt < 0) firstAt = now;
    if (unit(random) * 100 < loss) {
      ++dropped;
      return;
    }
    const int copies = unit(random) * 100 < dup ? 2 : 1;
    if (copies == 2) ++doubled;
    for (int c = 0; c < copies; ++c) {
      Datagram d;
      d.toHost = toHost;
      d.bytes.assign(data, data + size);
      d.due = now + delay + (jitter > 0 ? (unit(random) * 2 - 1) * jitter : 0);
      if (unit(random) * 100 < reorder) {
        d.due += 5 + unit(random) * 25;  // held back past the ones behind it
        ++held;
      }
      if (pauseAt >= 0 && now - firstAt >= pauseAt && now - firstAt < pauseAt + pauseFor)
        d.due = firstAt + pauseAt + pauseFor + (d.due - now);
      if (d.due < now) d.due = now;
      queue.push_back(std::move(d));
    }
  };

  while (!stopRequested) {
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(front, &condition, 0);
    for (int side = 0; side < 2; ++side) {
      ENetSocket socket = side == 0 ? front : back;
      for (int n = 0; n < 256; ++n) {
        ENetAddress from{};
        ENetBuffer b;
        b.data = buffer;
        b.dataLength = sizeof buffer;
        const int got = enet_socket_receive(socket, &from, &b, 1);
        if (got <= 0) break;
        if (side == 0) {
          joiner = from;
          joinerKnown = true;
          schedule(true, buffer, static_cast<size_t>(got));
        } else if (from.port == host.port) {
          schedule(false, buffer, static_cast<size_t>(got));
        }
      }
    }
    const double now = NowMs();
    for (size_t i = 0; i < queue.size();) {
      if (queue[i].due > now) {
        ++i;
        continue;
      }
      Datagram& d = queue[i];
      ENetBuffer b;
      b.data = d.bytes.data();
      b.dataLength = d.bytes.size();
      if (d.toHost) enet_socket_send(back, &host, &b, 1);
      else if (joinerKnown) enet_socket_send(front, &joiner, &b, 1);
      ++passed;
      queue.erase(queue.begin() + static_cast<long>(i));
    }
    // Wait a little for the next datagram either way.
    enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(back, &wait, 1);
  }
  std::fprintf(stderr, "kvo_netrelay: passed %lld dropped %lld doubled %lld held-back %lld\n", passed, dropped,
               doubled, held);
  enet_socket_destroy(front);
  enet_socket_destroy(back);
  enet_deinitialize();
  return 0;
}
