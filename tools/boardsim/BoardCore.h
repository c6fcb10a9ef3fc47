#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace boardsim {

// The motion board as the host sees it over the line: the X and Y motor
// units and the interface unit, their replies to the framed byte protocol,
// and faults on request. Time comes from the caller (milliseconds on any
// steady clock), so tests can drive it without waiting.
class BoardCore {
 public:
  enum Unit { UnitX = 0, UnitY = 1, UnitInterface = 2, UnitCount = 3 };

  struct Axis {
    int position = 0;          // counter, 16-bit two's complement
    std::deque<int> queue;     // targets waiting
    int liftstate = 1;         // bit 0 up, bit 1 down, 0 while moving
    int lifttarget = 1;        // where the lift motor is going
    double liftdonems = 0;
    int dropstrength = 0;      // last drop value received
    bool held = false;         // holding position (else released)
    int pwmdirection = 0, pwmlevel = 0;
    double pwmcounts = 0;      // fractional open-loop travel
    int gains[3] = {0, 0, 0};
    bool limit = false, bump = false;
    bool liftstuck = false;    // the lift motor never reaches an end
    bool stalled = false;      // works through its queue but does not move, as if held back
    bool jammed = false;       // takes no more targets from its queue, which stays full
    // How far one drive push at level 50 carries the head, in counts, by
    // engagement strength (a strength takes the entry at or below it); empty:
    // the push moves with time instead.
    std::map<int, int> grip;
  };

  // The counters after a board period in which a queued target was executed.
  struct TargetLine {
    double ms;  // on the caller's clock
    int x, y;
  };

  struct RelayEdge {
    double ms;   // on the caller's clock
    int relay;   // 1 start/stop, 2 single stitch
    bool closed;
  };

  // The beeper switched: code 0 is silence.
  struct BeepEdge {
    double ms;  // on the caller's clock
    int code;
  };

  // A lift motor sent up or down.
  struct LiftEdge {
    double ms;  // on the caller's clock
    int axis;   // 0 x, 1 y
    bool down;
  };

  // Faults of one unit; counts go down with each reply they spoil, -1 = until cleared.
  struct Faults {
    int silent = 0;     // no reply at all
    int wrongbyte = 0;  // a stray byte instead of the echo
    int badcheck = 0;   // query replies with a spoilt check byte
    int lagms = 0;      // every reply held back this long beyond the line's own time
    int stale = 0;      // a copy of the line's previous reply goes first, as if it came late
  };

  explicit BoardCore(double nowms = 0);

  // One byte from the host; the reply bytes (possibly none).
  std::string Feed(unsigned char byte, double nowms);
  // Moves the drives up to `nowms`: one queued target per 100 ms while
  // engaged and holding, lift motors, open-loop drive.
  void Advance(double nowms);
  // How long the reply to the byte just fed must be held back beyond the line's time.
  int ReplyLagMs() const { return pendinglag; }

  // A text command ("fault silence x 3", "hand 100 -20", "threadbreak 1",
  // ...; see Help()). Empty result when done, else the reason it was not.
  std::string Control(const std::string& line, double nowms);
  static std::string Help();
  std::string Status() const;

  Axis axis[2];
  Faults faults[UnitCount];
  std::string heard;  // every byte from the host, for tests that check frames
  int relays = 0;  // bit 0 relay 1, bit 1 relay 2; set = closed
  std::vector<RelayEdge> relaylog;
  std::vector<TargetLine> targetlog;
  int beepcode = 0;
  std::vector<BeepEdge> beeplog;
  std::vector<LiftEdge> liftlog;
  bool threadbreak = false;
  int ifversion = 1;
  int threadcount = 0;
  int liftms = 300;

 private:
  std::string Reply(int unit, unsigned char command);
  std::string OnTheLine(int unit, const std::string& reply);
  std::string Answer(int unit, unsigned char command);
  void Apply(int unit, unsigned char command, const std::string& payload, double nowms);
  void SetRelays(int word, double nowms);
  void MoveLift(Axis& a, int target, double nowms);
  static int GripTravel(const Axis& a);

  // Frame being received.
  int expect = -1;  // payload bytes still to come (-1: waiting for a command byte)
  unsigned char command = 0;
  std::string payload;
  int pendinglag = 0;
  std::string lastreply;
  double lastadvancems;
  double nexttickms;
};

// Payload length of a host command, reply length of a query, or -1 for a byte
// that starts no frame; `query` tells which.
int FrameLength(unsigned char command, bool* query);

}  // namespace boardsim
