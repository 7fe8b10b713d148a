// Data of an ADF node in two data chunks, written through the CGNS library's node interface:
// shared by the CGNS tests and the CGNS fuzz seeds.
#pragma once

#include <cgns_io.h>

#include <cstddef>
#include <vector>

namespace adftest {

// Rewrites the real data of node PATH of an ADF file (one dimension of two values or more) as
// two data chunks, its first value and then the others, listed in a chunk table: what the
// library writes for data that grew after another node was written behind them (here a node
// "Pad" under the root, which the CGNS readers pass over). Returns 0, or 1 when a call failed.
inline int splitAdfData(const char *file, const char *path) {
  int cgio = -1;
  if (cgio_open_file(file, CGIO_MODE_MODIFY, CGIO_FILE_ADF, &cgio)) return 1;
  double root = 0, id = 0, pad = 0;
  int ndims = 0;
  cgsize_t dims[CGIO_MAX_DIMENSIONS] = {};
  int bad = cgio_get_root_id(cgio, &root) || cgio_get_node_id(cgio, root, path, &id) ||
            cgio_get_dimensions(cgio, id, &ndims, dims) || ndims != 1 || dims[0] < 2;
  std::vector<double> v(bad ? 0 : (std::size_t)dims[0]);
  cgsize_t one = 1;
  bad = bad || cgio_read_all_data(cgio, id, v.data()) || cgio_set_dimensions(cgio, id, "R8", 1, &one) ||
        cgio_write_all_data(cgio, id, v.data()) || cgio_create_node(cgio, root, "Pad", &pad) ||
        cgio_set_dimensions(cgio, pad, "R8", 1, &one) || cgio_write_all_data(cgio, pad, v.data()) ||
        cgio_set_dimensions(cgio, id, "R8", 1, dims) || cgio_write_block_data(cgio, id, 2, dims[0], v.data() + 1);
  cgio_close_file(cgio);
  return bad ? 1 : 0;
}

}  // namespace adftest
