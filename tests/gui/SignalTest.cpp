/*
 * Checks the single-binding signals of vlsignal: each signal holds at most one object-and-member
 * binding. An unconnected or cleared signal returns the default value of its return type. A new
 * connect replaces the earlier binding. The tests also cover virtual dispatch through a base
 * member pointer, argument passing for two and three arguments, and a handler that rebinds or
 * clears the very signal that is calling it.
 */
#include <gtest/gtest.h>

#include <string>

#include "signal/vlsignal.h"

namespace {

// Records each handler call in calls, so the tests can tell which member a signal reached.
struct Target {
  virtual ~Target() {}
  virtual bool Click(int v) {
    calls += "base" + std::to_string(v) + ";";
    return true;
  }
  bool Other(int v) {
    calls += "other" + std::to_string(v) + ";";
    return false;
  }
  int Sum(std::string a, std::string b) { return int(a.size() + b.size()); }
  int Three(float a, float b, bool major) { return major ? int(a - b) : -1; }
  std::string calls;
};

// Overrides Click so the test can show that a binding made through the base member reaches the
// override.
struct Derived : Target {
  bool Click(int v) override {
    calls += "derived" + std::to_string(v) + ";";
    return true;
  }
};

TEST(SignalTest, UnconnectedSignalsReturnTheZeroValue) {
  vlsignal::Signal1<bool, int> click;
  vlsignal::Signal1<int, int> activation;
  vlsignal::Signal1<void, int> notice;
  // With no binding, a call returns the zero value of the return type: false for bool, 0 for int,
  // and nothing for void.
  EXPECT_FALSE(click(1));
  EXPECT_EQ(0, activation(1));
  notice(1);
  EXPECT_FALSE(click.connected());
}

TEST(SignalTest, ConnectingAgainReplacesTheEarlierBinding) {
  Target t;
  vlsignal::Signal1<bool, int> click;
  click.connect(&t, &Target::Click);
  click.connect(&t, &Target::Other);
  EXPECT_FALSE(click(7));
  EXPECT_EQ("other7;", t.calls);
  click.clear();
  EXPECT_FALSE(click(8));
  EXPECT_EQ("other7;", t.calls);
}

TEST(SignalTest, VirtualMemberDispatchesOnTheObject) {
  Derived d;
  vlsignal::Signal1<bool, int> click;
  // The explicit template arguments bind the base class's member pointer to a derived object, and
  // the call still reaches Derived::Click.
  click.connect<Target, Target>(&d, &Target::Click);
  EXPECT_TRUE(click(3));
  EXPECT_EQ("derived3;", d.calls);
}

TEST(SignalTest, TwoAndThreeArgumentSignalsPassTheirArguments) {
  Target t;
  vlsignal::Signal2<int, std::string, std::string> change;
  vlsignal::Signal3<int, float, float, bool> value;
  change.connect(&t, &Target::Sum);
  value.connect(&t, &Target::Three);
  // Sum returns the combined length, 2 + 3 = 5. Three returns a - b = 2 when the flag is major and
  // -1 otherwise.
  EXPECT_EQ(5, change("ab", "cde"));
  EXPECT_EQ(2, value(5.0f, 3.0f, true));
  EXPECT_EQ(-1, value(5.0f, 3.0f, false));
}

// A handler that rebinds the very signal that is calling it.
struct Rebinder {
  vlsignal::Signal1<bool, int>* signal = nullptr;
  int first = 0, second = 0;
  bool First(int) {
    ++first;
    signal->connect(this, &Rebinder::Second);
    return true;
  }
  bool Second(int) {
    ++second;
    signal->clear();
    return true;
  }
};

// The first call runs First, which rebinds the signal to Second. The second call runs Second,
// which clears the signal. The third call has no binding and returns false.
TEST(SignalTest, HandlerMayReconnectOrClearItsOwnSignal) {
  vlsignal::Signal1<bool, int> click;
  Rebinder r;
  r.signal = &click;
  click.connect(&r, &Rebinder::First);
  EXPECT_TRUE(click(0));
  EXPECT_TRUE(click(0));
  EXPECT_FALSE(click(0));
  EXPECT_EQ(1, r.first);
  EXPECT_EQ(1, r.second);
}

}  // namespace
