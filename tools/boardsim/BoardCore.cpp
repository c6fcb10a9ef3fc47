/*
 * Simulates the motion board's side of a framed byte protocol. Host bytes arrive one at a time
 * through Feed, which assembles a command byte, its payload and a check byte into a frame. Reply,
 * Answer and OnTheLine build the answer to a frame, and Apply carries out its effect. Board time
 * moves only when the caller passes a clock value to Feed, Control or Advance. Advance finishes
 * lift moves, applies open-loop drive and, on each 100 ms tick, takes one queued target per
 * engaged axis. Control sets faults and hand moves from text lines, and the logs keep relay, beep,
 * lift and target events for the caller.
 */
#include "boardsim/BoardCore.h"

#include <iterator>
#include <sstream>

namespace boardsim {

namespace {

// Board period: each tick executes at most one queued target per axis and counts one thread unit
// while relay 1 is closed.
const double kTickMs = 100;
// Values of liftstate and lifttarget; a liftstate of 0 means the lift is moving.
const int kLiftUp = 1, kLiftDown = 2;

// The low seven bits of the byte sum, so a check byte never has the high bit that marks a command
// byte.
unsigned char CheckByte(const std::string& bytes) {
  unsigned sum = 0;
  for (unsigned char b : bytes) sum += b;
  return static_cast<unsigned char>(sum & 0x7F);
}

// The high nibble selects the unit; any other high nibble, including that of 0xFB, gives -1.
int UnitOf(unsigned char command) {
  switch (command >> 4) {
    case 0xA: return BoardCore::UnitX;
    case 0xB: return BoardCore::UnitY;
    case 0xE: return BoardCore::UnitInterface;
    default: return -1;
  }
}

// A signed 16-bit count spread over three bytes holding 2 + 7 + 7 bits. For example, {0x03, 0x7F,
// 0x7F} gives 49152 + 16256 + 127 = 65535, which reads as -1. Only the low two bits of the first
// byte count, so the flag bits set by EncodeCount are ignored.
int DecodeCount(const std::string& p) {
  int count = (p[0] & 3) * 16384 + (p[1] & 0x7F) * 128 + (p[2] & 0x7F);
  return count & 0x8000 ? count - 65536 : count;
}

// The inverse of DecodeCount, with flags ORed into the first byte above its two count bits; for
// example, -1 with no flags encodes as 0x03 0x7F 0x7F.
std::string EncodeCount(int count, int flags) {
  unsigned c = static_cast<unsigned>(count) & 0xFFFF;
  std::string bytes;
  bytes += static_cast<char>(((c >> 14) & 3) | flags);
  bytes += static_cast<char>((c >> 7) & 0x7F);
  bytes += static_cast<char>(c & 0x7F);
  return bytes;
}

// Keeps positions in the signed 16-bit range the protocol carries: 32768 wraps to -32768.
int Wrap16(int count) {
  count &= 0xFFFF;
  return count & 0x8000 ? count - 65536 : count;
}

// Counts down a fault that spoils one reply; true when it applies now.
bool Spend(int& fault) {
  // 0 means no fault. A positive count is used up one reply at a time, and a negative count never
  // reaches 0, so it applies to every reply.
  if (fault == 0) return false;
  if (fault > 0) --fault;
  return true;
}

}  // namespace

int FrameLength(unsigned char command, bool* query) {
  // A command by its low nibble, whether it is a query, and the length FrameLength gives.
  struct CommandShape {
    unsigned char low;
    bool query;
    int length;
  };
  // Queries have low nibbles 1, 3, 5, 8 and 9, and host commands have 0, 2, 4, 6, 7 and A; any
  // other low nibble starts no frame.
  static const CommandShape kMotor[] = {{0x0, false, 1}, {0x1, true, 1}, {0x2, false, 3}, {0x3, true, 3},
                                        {0x4, false, 3}, {0x5, true, 1}, {0x6, false, 1}, {0x7, false, 2},
                                        {0x8, true, 1},  {0x9, true, 3}, {0xA, false, 3}};
  static const CommandShape kInterface[] = {{0x0, false, 1}, {0x1, true, 1}, {0x2, false, 1}, {0x3, true, 1}};
  unsigned char low = command & 0x0F;
  *query = false;
  // 0xFB matches no unit and is checked first: it carries no payload, only its check byte.
  if (command == 0xFB) return 0;
  int unit = UnitOf(command);
  if (unit == BoardCore::UnitX || unit == BoardCore::UnitY) {
    for (const auto& c : kMotor)
      if (c.low == low) return *query = c.query, c.length;
  } else if (unit == BoardCore::UnitInterface) {
    for (const auto& c : kInterface)
      if (c.low == low) return *query = c.query, c.length;
  }
  return -1;
}

// The first tick falls one period after the starting time.
BoardCore::BoardCore(double nowms) : lastadvancems(nowms), nexttickms(nowms + kTickMs) {}

std::string BoardCore::Feed(unsigned char byte, double nowms) {
  // Catching the drives up first means a query sees the board state at this byte's time.
  Advance(nowms);
  heard += static_cast<char>(byte);
  if (heard.size() > 65536) heard.erase(0, 32768);  // a long run keeps only the recent bytes
  // Each byte clears the lag, so ReplyLagMs reports only the lag of a reply produced by this byte.
  pendinglag = 0;
  if (byte & 0x80) {  // a command byte always starts a new frame
    bool query = false;
    int length = FrameLength(byte, &query);
    // A command byte discards any half-received frame; an unknown one leaves the receiver waiting
    // for the next command byte.
    expect = -1;
    if (length < 0) return "";
    command = byte;
    payload.clear();
    // Queries carry no payload and are answered as soon as their command byte arrives; their table
    // length is the reply's length.
    if (query) return OnTheLine(UnitOf(byte), Reply(UnitOf(byte), byte));
    expect = length + 1;  // payload and check byte
    return "";
  }
  if (expect < 0) return "";  // stray data byte outside a frame
  payload += static_cast<char>(byte);
  if (--expect > 0) return "";
  expect = -1;
  // The check covers the command byte and the payload without its final check byte; a mismatch
  // drops the frame with no reply and no effect.
  std::string body = std::string(1, static_cast<char>(command)) + payload.substr(0, payload.size() - 1);
  if (static_cast<unsigned char>(payload.back()) != CheckByte(body)) return "";
  if (command == 0xFB) {
    // The resynchronisation also resets the motor units' buffers: queued
    // targets are dropped and the drives stop where they are. The host sends
    // it only to stop the head or before a fresh run of targets.
    axis[UnitX].queue.clear();
    axis[UnitY].queue.clear();
    return "";  // no echo
  }
  int unit = UnitOf(command);
  // The command is carried out only when the reply starts with its echo. A silenced or wrong-byte
  // reply therefore loses the command as well, while a stale prefix added later does not.
  std::string reply = Reply(unit, command);
  if (!reply.empty() && static_cast<unsigned char>(reply[0]) == command)
    Apply(unit, command, payload.substr(0, payload.size() - 1), nowms);
  return OnTheLine(unit, reply);
}

// The bytes a reply puts on the line, a stale copy of the previous one first when asked.
std::string BoardCore::OnTheLine(int unit, const std::string& reply) {
  // An empty reply leaves lastreply as it was, so a later stale copy repeats the last reply
  // actually sent.
  if (reply.empty()) return reply;
  const std::string stale = Spend(faults[unit].stale) ? lastreply : "";
  lastreply = reply;
  return stale + reply;
}

// The unit's reply to a complete frame, with any fault applied.
std::string BoardCore::Reply(int unit, unsigned char cmd) {
  Faults& f = faults[unit];
  // Silence is checked before the other faults and sets no lag; each Spend uses up a count only
  // when the code reaches it.
  if (Spend(f.silent)) return "";
  pendinglag = f.lagms;
  // 0x55 lacks the high bit, so it never matches the command and Feed skips Apply.
  if (Spend(f.wrongbyte)) return std::string(1, '\x55');
  bool query = false;
  FrameLength(cmd, &query);
  // A host command is acknowledged by echoing its command byte alone.
  if (!query) return std::string(1, static_cast<char>(cmd));
  std::string reply = std::string(1, static_cast<char>(cmd)) + Answer(unit, cmd);
  unsigned char check = CheckByte(reply);
  // badcheck is reached only here, so it counts down only on query replies.
  if (Spend(f.badcheck)) check = (check + 1) & 0x7F;
  return reply + static_cast<char>(check);
}

std::string BoardCore::Answer(int unit, unsigned char cmd) {
  if (unit == UnitInterface) {
    if (cmd == 0xE1) {
      // E1: the thread bit is 2 for interface version 2 and 1 otherwise, and the answer is 0
      // during a thread break.
      int threadbit = ifversion == 2 ? 2 : 1;
      return std::string(1, static_cast<char>(threadbreak ? 0 : threadbit));
    }
    // Reports the ticks counted since the last read, capped at 127 to fit a 7-bit byte, and then
    // restarts the count.
    int count = threadcount > 127 ? 127 : threadcount;  // E3
    threadcount = 0;
    return std::string(1, static_cast<char>(count));
  }
  Axis& a = axis[unit];
  switch (cmd & 0x0F) {
    case 0x1: return std::string(1, static_cast<char>(a.liftstate));
    case 0x3: return EncodeCount(a.position, (a.limit ? 4 : 0) | (a.bump ? 8 : 0));
    case 0x5: return std::string(1, static_cast<char>(a.limit ? 0x30 : 0));
    case 0x8: return std::string(1, static_cast<char>(a.queue.size()));
    // For example, a front target of 150 with position 100 reports 50 counts still to go; an empty
    // queue reports 0.
    default: return EncodeCount(a.queue.empty() ? 0 : a.queue.front() - a.position, 0);  // A9: distance to go
  }
}

void BoardCore::Apply(int unit, unsigned char cmd, const std::string& p, double nowms) {
  if (unit == UnitInterface) {
    // Relay bits arrive inverted: a clear bit 0 in the payload closes relay 1.
    if (cmd == 0xE0) SetRelays(~p[0] & 3, nowms);
    // Only a change of code is logged, so repeating the current beep adds nothing.
    if (cmd == 0xE2 && p[0] != beepcode) {
      beepcode = p[0];
      beeplog.push_back({nowms, beepcode});
    }
    return;
  }
  Axis& a = axis[unit];
  switch (cmd & 0x0F) {
    case 0x0:
      // A further drop presses a lowered wheel harder.
      if (p[0] != 0 && a.lifttarget == kLiftDown)
        a.dropstrength += p[0];
      else
        a.dropstrength = p[0];
      // 0 raises the lift; any other value lowers it.
      MoveLift(a, p[0] == 0 ? kLiftUp : kLiftDown, nowms);
      break;
    // The target waits in the queue until a tick in Advance executes it.
    case 0x2: a.queue.push_back(DecodeCount(p)); break;
    case 0x4:
      a.position = 0;
      a.queue.clear();
      break;
    // A payload of 0 makes the drive hold; any other value releases it.
    case 0x6: a.held = p[0] == 0; break;
    case 0x7: {
      const int level = static_cast<unsigned char>(p[1]);
      // With a grip table, a push moves the axis at once, and only on the step from level 0 to a
      // positive level while the wheel is down. For example, travel 200 at level 25 gives 200 * 25
      // / 50 = 100 counts, forward when p[0] is nonzero and backward otherwise.
      if (level > 0 && a.pwmlevel == 0 && !a.grip.empty() && a.liftstate == kLiftDown)
        a.position = Wrap16(a.position + (p[0] ? 1 : -1) * GripTravel(a) * level / 50);
      a.pwmdirection = p[0];
      a.pwmlevel = level;
      break;
    }
    case 0xA:
      for (int i = 0; i < 3; ++i) a.gains[i] = p[i];
      break;
  }
}

int BoardCore::GripTravel(const Axis& a) {
  // Takes the entry at or below the strength. With {5:100, 20:300}, strength 12 finds 20 and steps
  // back to 5, giving 100; a strength below 5 gives 0.
  auto at = a.grip.upper_bound(a.dropstrength);
  return at == a.grip.begin() ? 0 : std::prev(at)->second;
}

void BoardCore::MoveLift(Axis& a, int target, double nowms) {
  // A lift already resting at the target stays put and logs nothing.
  if (a.liftstate == target) return;
  // A move is logged unless the lift is already on its way to the same target; the axis index
  // comes from the position of a within axis.
  if (a.liftstate != 0 || a.lifttarget != target) liftlog.push_back({nowms, int(&a - axis), target == kLiftDown});
  a.liftstate = 0;
  a.lifttarget = target;
  // The lift reads 0 until Advance reaches liftdonems.
  a.liftdonems = nowms + liftms;
}

void BoardCore::SetRelays(int word, double nowms) {
  for (int relay = 1; relay <= 2; ++relay) {
    int bit = 1 << (relay - 1);
    // Logs each of the two relays whose bit differs, before the stored word is replaced.
    if ((word & bit) != (relays & bit)) relaylog.push_back({nowms, relay, (word & bit) != 0});
  }
  relays = word;
}

void BoardCore::Advance(double nowms) {
  double elapsed = nowms - lastadvancems;
  // A clock that stands still or goes back moves nothing.
  if (elapsed <= 0) return;
  lastadvancems = nowms;
  for (Axis& a : axis) {
    // A stuck lift stays at 0 for good; any other lift lands on its target once its time is up.
    if (a.liftstate == 0 && !a.liftstuck && nowms >= a.liftdonems) a.liftstate = a.lifttarget;
    if (a.pwmlevel > 0 && a.liftstate == kLiftDown && a.grip.empty()) {
      // Open-loop push: two counts per second for each level step.
      a.pwmcounts += (a.pwmdirection ? 1 : -1) * a.pwmlevel * 2 * elapsed / 1000.0;
      // The cast truncates toward zero, so the fraction kept in pwmcounts carries its sign. For
      // example, level 50 over 100 ms gives 50 * 2 * 0.1 = 10 counts.
      int whole = static_cast<int>(a.pwmcounts);
      a.position = Wrap16(a.position + whole);
      a.pwmcounts -= whole;
    }
  }
  // Catches up on every whole period passed. A long gap runs several ticks, each taking at most
  // one target per axis, and each log entry gets its tick time rather than nowms.
  for (; nexttickms <= nowms; nexttickms += kTickMs) {
    bool executed = false;
    for (Axis& a : axis) {
      if (a.liftstate == kLiftDown && a.held && !a.jammed && !a.queue.empty()) {
        // A stalled axis still empties its queue, but its position stays where it was.
        if (!a.stalled) a.position = a.queue.front();
        a.queue.pop_front();
        executed = true;
      }
    }
    if (executed) targetlog.push_back({nexttickms, axis[0].position, axis[1].position});
    if (relays & 1) ++threadcount;
  }
}

std::string BoardCore::Help() {
  return "fault silence|wrongbyte|badcheck|stale|lag x|y|if|all N  (N replies, -1 until cleared, 0 clears;"
         " lag: N ms more than the line takes; stale: the line's previous reply again first)\n"
         "hand XCOUNT YCOUNT      move the carriage by hand (an axis whose drive holds cannot change)\n"
         "threadbreak 0|1         thread sensor reports a break\n"
         "limit x|y 0|1           limit flag of an axis\n"
         "bump x|y 0|1            bump flag (obstruction) of an axis\n"
         "liftstuck x|y 0|1       the lift motor never reaches an end\n"
         "stall x|y 0|1           the axis works through its queue but does not move (an obstruction)\n"
         "jam x|y 0|1             the axis takes no more targets from its queue, which stays full (a board that stopped)\n"
         "version 1|2             interface unit version\n"
         "lifttime MS             time a lift motor takes\n"
         "grip x|y S:COUNTS ...   a drive push at level 50 moves COUNTS at strength S and up (none: by time)\n"
         "status                  print the board state\n";
}

std::string BoardCore::Control(const std::string& line, double nowms) {
  // Runs the board up to the command's time first, so the change applies after everything that was
  // already due.
  Advance(nowms);
  std::istringstream in(line);
  std::string word, which;
  in >> word;
  // Turns a unit name into a range: "all" gives 0 to 2, and x, y or if give that single unit.
  auto units = [&](const std::string& name, int* first, int* last) {
    static const char* kNames[] = {"x", "y", "if"};
    if (name == "all") return *first = 0, *last = UnitCount - 1, true;
    for (int u = 0; u < UnitCount; ++u)
      if (name == kNames[u]) return *first = *last = u, true;
    return false;
  };
  int first = 0, last = 0, value = 0;
  if (word == "fault") {
    std::string kind;
    in >> kind >> which >> value;
    // !in catches a missing kind, unit or count.
    if (!in || !units(which, &first, &last)) return "usage: fault KIND UNIT N";
    for (int u = first; u <= last; ++u) {
      Faults& f = faults[u];
      int* slot = kind == "silence" ? &f.silent : kind == "wrongbyte" ? &f.wrongbyte
                  : kind == "badcheck" ? &f.badcheck : kind == "stale" ? &f.stale
                  : kind == "lag"      ? &f.lagms : nullptr;
      // An unknown kind is rejected on the first unit, before any slot is written.
      if (!slot) return "unknown fault " + kind;
      *slot = value;
    }
    return "";
  }
  if (word == "hand") {
    int counts[2];
    if (!(in >> counts[0] >> counts[1])) return "usage: hand XCOUNT YCOUNT";
    // An engaged, holding drive keeps its axis; the other axis moves freely.
    for (int u = 0; u < 2; ++u)
      if (axis[u].held && axis[u].liftstate == kLiftDown && Wrap16(counts[u]) != axis[u].position)
        return "drive engaged and holding";
    // Both axes are checked before either one moves, so a refused hand move leaves both counters
    // as they were.
    for (int u = 0; u < 2; ++u) axis[u].position = Wrap16(counts[u]);
    return "";
  }
  if (word == "threadbreak" || word == "version" || word == "lifttime") {
    if (!(in >> value)) return "usage: " + word + " N";
    if (word == "threadbreak") {
      threadbreak = value != 0;
    } else if (word == "version") {
      ifversion = value;
    } else {
      liftms = value;
    }
    return "";
  }
  if (word == "limit" || word == "bump" || word == "liftstuck" || word == "stall" || word == "jam") {
    // last > UnitY rejects "if" and "all", since these flags exist only on the two axes.
    if (!(in >> which >> value) || !units(which, &first, &last) || last > UnitY)
      return "usage: " + word + " x|y 0|1";
    for (int u = first; u <= last; ++u) {
      bool& flag = word == "limit"  ? axis[u].limit
                   : word == "bump" ? axis[u].bump
                   : word == "stall" ? axis[u].stalled
                   : word == "jam"   ? axis[u].jammed
                                     : axis[u].liftstuck;
      flag = value != 0;
    }
    return "";
  }
  if (word == "grip") {
    if (!(in >> which) || !units(which, &first, &last) || last > UnitY) return "usage: grip x|y S:COUNTS ...";
    std::map<int, int> table;
    std::string entry;
    // An empty list installs an empty table, which returns the axis to time-driven pushes. A
    // malformed entry rejects the whole command before any axis changes.
    while (in >> entry) {
      int strength, counts;
      char colon;
      std::istringstream pair(entry);
      if (!(pair >> strength >> colon >> counts) || colon != ':') return "usage: grip x|y S:COUNTS ...";
      table[strength] = counts;
    }
    for (int u = first; u <= last; ++u) axis[u].grip = table;
    return "";
  }
  // Nothing to change here; the state text comes from Status().
  if (word == "status") return "";
  return "unknown command: " + word;
}

std::string BoardCore::Status() const {
  std::ostringstream out;
  for (int u = 0; u < 2; ++u) {
    const Axis& a = axis[u];
    out << (u == 0 ? "X" : "Y") << " pos " << a.position << " queue " << a.queue.size() << " lift "
        << a.liftstate << (a.held ? " held" : " released") << "\n";
  }
  out << "relays " << relays << " beep " << beepcode << " thread " << (threadbreak ? "break" : "ok") << "\n";
  return out.str();
}

}  // namespace boardsim
