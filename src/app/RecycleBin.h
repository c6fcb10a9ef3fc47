#pragma once

// The library whose "Recycle Bin" catalog takes a deleted file. Any value
// other than Pattern and Block counts as Quilt.
namespace RecycleBinType {
enum RecycleBinType { Pattern = 0, Block = 1, Quilt = 2 };
}
