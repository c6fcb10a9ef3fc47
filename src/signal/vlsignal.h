#pragma once
// Single-listener signals: a widget event bound to one member function of one
// object. Connecting again replaces (and frees) the earlier binding; emitting
// an unconnected signal calls nothing and yields the zero value of R.

namespace vlsignal {

template <typename R, typename A1>
class Slot1Internal {
 public:
  typedef R (*Function)(A1);
  Slot1Internal() : ptr(nullptr) {}
  virtual ~Slot1Internal() {}
  virtual R emit(A1 a1) { return ptr(a1); }

 protected:
  Function ptr;
};

template <typename R, typename A1, typename A2>
class Slot2Internal {
 public:
  typedef R (*Function)(A1, A2);
  Slot2Internal() : ptr(nullptr) {}
  virtual ~Slot2Internal() {}
  virtual R emit(A1 a1, A2 a2) { return ptr(a1, a2); }

 protected:
  Function ptr;
};

template <typename R, typename A1, typename A2, typename A3>
class Slot3Internal {
 public:
  typedef R (*Function)(A1, A2, A3);
  Slot3Internal() : ptr(nullptr) {}
  virtual ~Slot3Internal() {}
  virtual R emit(A1 a1, A2 a2, A3 a3) { return ptr(a1, a2, a3); }

 protected:
  Function ptr;
};

template <typename T, typename D, typename R, typename A1>
class Slot1 : public Slot1Internal<R, A1> {
 public:
  typedef R (D::*Method)(A1);
  Slot1(T* classp, Method methodp) : classp(classp), methodp(methodp) {}
  R emit(A1 a1) override { return (classp->*methodp)(a1); }

 private:
  T* classp;
  Method methodp;
};

template <typename T, typename D, typename R, typename A1, typename A2>
class Slot2 : public Slot2Internal<R, A1, A2> {
 public:
  typedef R (D::*Method)(A1, A2);
  Slot2(T* classp, Method methodp) : classp(classp), methodp(methodp) {}
  R emit(A1 a1, A2 a2) override { return (classp->*methodp)(a1, a2); }

 private:
  T* classp;
  Method methodp;
};

template <typename T, typename D, typename R, typename A1, typename A2, typename A3>
class Slot3 : public Slot3Internal<R, A1, A2, A3> {
 public:
  typedef R (D::*Method)(A1, A2, A3);
  Slot3(T* classp, Method methodp) : classp(classp), methodp(methodp) {}
  R emit(A1 a1, A2 a2, A3 a3) override { return (classp->*methodp)(a1, a2, a3); }

 private:
  T* classp;
  Method methodp;
};

// Owns its one slot. Not copyable: a copy would give the slot two owners.
template <typename Slot>
class SignalBase {
 public:
  SignalBase() : internal(nullptr) {}
  ~SignalBase() { clear(); }
  SignalBase(const SignalBase&) = delete;
  SignalBase& operator=(const SignalBase&) = delete;

  void clear() {
    delete internal;
    internal = nullptr;
  }
  bool connected() const { return internal != nullptr; }

 protected:
  // The new slot is made before the old one goes, so a handler may
  // reconnect the very signal that is calling it.
  void replace(Slot* slot) {
    Slot* old = internal;
    internal = slot;
    delete old;
  }
  Slot* internal;
};

template <typename R, typename A1>
class Signal1 : public SignalBase<Slot1Internal<R, A1> > {
 public:
  template <typename T, typename D>
  void connect(T* classp, R (D::*methodp)(A1)) {
    this->replace(new Slot1<T, D, R, A1>(classp, methodp));
  }
  R operator()(A1 a1) {
    if (!this->internal) return R();
    return this->internal->emit(a1);
  }
};

template <typename R, typename A1, typename A2>
class Signal2 : public SignalBase<Slot2Internal<R, A1, A2> > {
 public:
  template <typename T, typename D>
  void connect(T* classp, R (D::*methodp)(A1, A2)) {
    this->replace(new Slot2<T, D, R, A1, A2>(classp, methodp));
  }
  R operator()(A1 a1, A2 a2) {
    if (!this->internal) return R();
    return this->internal->emit(a1, a2);
  }
};

template <typename R, typename A1, typename A2, typename A3>
class Signal3 : public SignalBase<Slot3Internal<R, A1, A2, A3> > {
 public:
  template <typename T, typename D>
  void connect(T* classp, R (D::*methodp)(A1, A2, A3)) {
    this->replace(new Slot3<T, D, R, A1, A2, A3>(classp, methodp));
  }
  R operator()(A1 a1, A2 a2, A3 a3) {
    if (!this->internal) return R();
    return this->internal->emit(a1, a2, a3);
  }
};

}  // namespace vlsignal
