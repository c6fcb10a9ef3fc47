#pragma once
#include <string>

#include <boost/shared_ptr.hpp>

#include "model/MultiPointManager.h"
#include "model/SequenceManager.h"
#include "model/ViewTouch.h"

// The background picture is a surface that the screens load and the view
// draws; the quilt only holds it.
struct SDL_Surface;

// The quilt document: its patterns and blocks, name, description, reference
// point, work-in-progress flag, stitching order and background picture, and
// the quilt file (".vlq"). The open quilt is Glob::qmgr; screens make further
// short-lived ones to preview, import or rewrite files, and those never touch
// the open quilt's order or sewing position.
class QuiltManager : public MultiPointManager {
 public:
  // The first 16 bytes of every quilt file.
  static const char Magic[17];
  static const unsigned MagicSize = 16;
  // Lengths and counts are 16-bit fields that older readers take as signed.
  static const unsigned MaxField = 32767;

  struct BGImage {
    entities::Point center;
    boost::shared_ptr<SDL_Surface> img;
    boost::shared_ptr<SDL_Surface> zoomedimg;
    float zoomeddpi = 0;
    float zoomedscale = 0;
    float zoomedrotation = 0;
    std::string zoomedtransparency = "None";
    float scale = 100;  // percent: at 100 a picture pixel covers 1/100 inch
    float rotation = 0;  // degrees
    std::string transparency = "None";  // "None", "Low", "Med" or "High"
  };

  bool notsaved;
  std::string quiltName;
  std::string quiltDesc;
  entities::Point refp;
  bool refpoint;
  bool wip;
  SequenceManagerPtr seqmgr;
  BGImage bgimage;
  // The block the placement screen's clip action works with, or null; on the
  // open quilt, GetBlockByIName finds it last.
  BlockManagerPtr clipblock;

  QuiltManager();
  ~QuiltManager() override;

  int Init();
  int StartNewQuilt() { return Init(); }
  int SetName(const std::string& newName) {
    quiltName = newName;
    return 0;
  }
  int SetDesc(const std::string& newDesc) {
    quiltDesc = newDesc;
    return 0;
  }
  std::string GetName() const { return quiltName; }
  std::string GetDesc() const { return quiltDesc; }
  void SetWIP() { wip = true; }
  void ClearWIP() { wip = false; }
  bool IsWorkInProgress() const { return wip; }

  // Lookup by internal name. Blocks are searched in this quilt, then as the
  // clip rectangle of the open quilt's sewing run, then as the open quilt's
  // clip block.
  PatternManagerPtr GetPatternByIName(const std::string& iname);
  BlockManagerPtr GetBlockByIName(const std::string& iname);

  // The object whose outline passes nearest to a touch, within `pixeldist`
  // pixels; null for a touch off the view or with no view.
  PointManager* GetPointManagerNearScreenPoint(const ViewTouch& touch,
                                               PointManagerType::PointManagerType type,
                                               entities::Point* retpoint,
                                               const std::string& excludediname, int pixeldist);
  PatternManagerPtr GetPatternNearScreenPoint(const ViewTouch& touch, entities::Point* retpoint,
                                              const std::string& excludediname, int pixeldist);
  BlockManagerPtr GetBlockNearScreenPoint(const ViewTouch& touch, entities::Point* retpoint,
                                          const std::string& excludediname, int pixeldist);

  // Moves every object so that the reference point falls under the needle,
  // which becomes the new reference point. Returns null.
  BlockManagerPtr ReAlign(entities::Point needle);

  static int ReadFileHeader(const std::string& filename);
  // Replaces the file only when the whole quilt was written: 0 or -1.
  int WriteFile(const std::string& filename);
  int LoadFile(const std::string& filename);

 protected:
  void ResetStitchingOrder() override;

 private:
  int WriteQuilt(std::ostream& out);
  int ReadQuilt(std::istream& in, const std::string& filename);
};

typedef boost::shared_ptr<QuiltManager> QuiltManagerPtr;
