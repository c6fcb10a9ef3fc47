#pragma once
#include <map>
#include <string>
#include <vector>

#include "entities/PointList.h"

// The shape generators of generated patterns. A generated pattern stores only
// its generator name, its named parameters and, for some generators, control
// point lists; the transform rebuilds its points from them every time.
class PointEffects {
 public:
  // One named parameter of a generated pattern. A parameter can hold a text,
  // a real and an integer at once; it exists once any of them was set.
  class EffectParam {
   public:
    EffectParam() : d(0.0), i(0), exists(false) {}
    EffectParam(const std::string& desc, const std::string& str)
        : desc(desc), str(str), d(0.0), i(0), exists(true) {}
    explicit EffectParam(const std::string& str) : str(str), d(0.0), i(0), exists(true) {}
    EffectParam(const std::string& desc, double d) : desc(desc), d(d), i(0), exists(true) {}
    explicit EffectParam(double d) : d(d), i(0), exists(true) {}
    EffectParam(const std::string& desc, int i) : desc(desc), d(0.0), i(i), exists(true) {}
    explicit EffectParam(int i) : d(0.0), i(i), exists(true) {}

    bool Exists() const { return exists; }
    void SetDesc(const std::string& newdesc) { desc = newdesc; }
    std::string GetDesc() const { return desc; }
    void SetStr(const std::string& newstr) { str = newstr; exists = true; }
    std::string GetStr() const { return str; }
    void SetDouble(double newd) { d = newd; exists = true; }
    double GetDouble() const { return d; }
    void SetInt(int newi) { i = newi; exists = true; }
    int GetInt() const { return i; }

   private:
    std::string desc;
    std::string str;
    double d;
    int i;
    bool exists;
  };

  typedef std::map<std::string, EffectParam> ParamMap;

  // Parameters arrive from files: counts beyond these are clamped so that a
  // damaged or hostile parameter cannot stall the program or exhaust memory.
  static const int MaxSpiralTurns = 1000;
  static constexpr int MaxStarPoints = 10000;
  static constexpr int MaxRayLines = 10000;
  static constexpr int MaxFanArcs = 200;

  // Dispatches on the generator name; an unknown name leaves `points` alone.
  static int GeneratePoints(const std::string& effecttype, ParamMap& effectparams,
                            std::vector<PointList>& epoints, std::vector<PointList>& points);

  static int GenerateSpline(ParamMap& effectparams, std::vector<PointList>& epoints,
                            std::vector<PointList>& points);
  static int GeneratePolyline(ParamMap& effectparams, std::vector<PointList>& epoints,
                              std::vector<PointList>& points);
  static int GenerateRect(ParamMap& effectparams, std::vector<PointList>& epoints,
                          std::vector<PointList>& points);
  static int GenerateStar(ParamMap& effectparams, std::vector<PointList>& epoints,
                          std::vector<PointList>& points);
  static int GenerateRays(ParamMap& effectparams, std::vector<PointList>& epoints,
                          std::vector<PointList>& points);
  static int GenerateSpiral(ParamMap& effectparams, std::vector<PointList>& epoints,
                            std::vector<PointList>& points);
  static int GenerateDoubleSpiral(ParamMap& effectparams, std::vector<PointList>& epoints,
                                  std::vector<PointList>& points);
  static int GenerateArc(ParamMap& effectparams, std::vector<PointList>& epoints,
                         std::vector<PointList>& points);
  static int GenerateBaptistFan(ParamMap& effectparams, std::vector<PointList>& epoints,
                                std::vector<PointList>& points);
};
