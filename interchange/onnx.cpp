/*
 * Encodes a perceptron as an ONNX model, writing the protobuf bytes directly. fnonnxmodel turns
 * the net's linked lists into one vector per layer, then gives each layer after the inputs a
 * weight matrix, a threshold vector and the nodes MatMul, Sub and transfer, whose output name
 * feeds the next layer. Graphclass takes nodes at once but keeps tensors aside until the layers
 * are done. Messages are built from the inside out, because a nested one is stored behind its
 * length and must be finished first. fnonnxexport builds the model in memory and writes it only if
 * that succeeds.
 */
#include "interchange/onnx.h"

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "interchange/csv.h"
#include "wsys/files.h"

namespace {

// ---- protobuf wire format: varints, length-delimited fields, fixed32 ----

class Pbclass {
 public:
  // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes AC 02. Zero
  // still takes one byte.
  void fnvarint(uint64_t v) {
    while (v >= 0x80) {
      buf += char((v & 0x7f) | 0x80);
      v >>= 7;
    }
    buf += char(v);
  }
  // The field number sits above three bits of wire type, so field 1 with wire type 2 is the byte
  // 0x0A.
  void fnkey(int field, int wire) { fnvarint(uint64_t(field) << 3 | uint64_t(wire)); }
  void fnint(int field, int64_t v) {
    fnkey(field, 0);
    fnvarint(uint64_t(v));
  }
  void fnbytes(int field, const std::string& s) {
    fnkey(field, 2);
    fnvarint(s.size());
    buf += s;
  }
  // Copies the bytes of m as they are now; what is added to m later does not reach this message.
  void fnmsg(int field, const Pbclass& m) { fnbytes(field, m.buf); }
  void fnfloat(int field, float f) {
    fnkey(field, 5);
    char b[4];
    std::memcpy(b, &f, 4);  // little-endian hosts only, as the files are
    buf.append(b, 4);
  }
  std::string buf;
};

// ONNX enumerations used here.
const int64_t TFLOAT = 1;        // TensorProto.DataType FLOAT
const int64_t ATTRINT = 2;       // AttributeProto.AttributeType INT
const int64_t IRVERSION = 7;     // the IR of opset 13
const int64_t OPSET = 13;

// A float tensor of the given dims (raw little-endian data).
Pbclass fntensor(const std::string& name, const std::vector<int64_t>& dims,
                 const std::vector<float>& vals) {
  Pbclass t;
  // One entry per dimension, and none for a scalar. The product of dims must equal the number of
  // values, as a reader sizes the raw data by it.
  for (int64_t d : dims) t.fnint(1, d);
  t.fnint(2, TFLOAT);
  t.fnbytes(8, name);
  std::string raw(vals.size() * 4, '\0');
  if (!vals.empty()) std::memcpy(&raw[0], vals.data(), raw.size());
  t.fnbytes(9, raw);
  return t;
}

// A value info of a float tensor [N, n].
Pbclass fnvalueinfo(const std::string& name, long32 n) {
  // The first dimension carries a name instead of a number, which leaves the batch size open; the
  // second is fixed at n.
  Pbclass batch, width, shape, tensor, type, info;
  batch.fnbytes(2, "N");
  width.fnint(1, n);
  shape.fnmsg(1, batch);
  shape.fnmsg(1, width);
  tensor.fnint(1, TFLOAT);
  tensor.fnmsg(2, shape);
  type.fnmsg(1, tensor);
  info.fnbytes(1, name);
  info.fnmsg(2, type);
  return info;
}

// The graph being built: its nodes and initializers.
class Graphclass {
 public:
  // A node op(ins) with a fresh output name, which it returns.
  std::string fnnode(const char* op, const std::vector<std::string>& ins, int64_t to = -1) {
    // Names run t0, t1 and so on. The small letter keeps them apart from the threshold tensors T1,
    // T2.
    std::string out = "t" + std::to_string(count++);
    fnnodeto(op, ins, out, to);
    return out;
  }
  void fnnodeto(const char* op, const std::vector<std::string>& ins, const std::string& out,
                int64_t to = -1) {
    Pbclass n;
    // The order of ins is the order of the operands: Sub takes the second from the first.
    for (const std::string& i : ins) n.fnbytes(1, i);
    n.fnbytes(2, out);
    n.fnbytes(3, "n_" + out);
    n.fnbytes(4, op);
    if (to >= 0) {  // Cast's target type
      Pbclass a;
      a.fnbytes(1, "to");
      a.fnint(3, to);
      a.fnint(20, ATTRINT);
      n.fnmsg(5, a);
    }
    // ONNX wants nodes sorted so that each input is produced earlier. Appending keeps that, as a
    // node's inputs are named by calls made before it.
    graph.fnmsg(1, n);
  }
  std::string fnconst(const std::string& name, const std::vector<int64_t>& dims,
                      const std::vector<float>& vals) {
    inits.push_back(fntensor(name, dims, vals));
    return name;
  }
  // A scalar constant, added the first time it is used.
  std::string fnscalar(const char* name, float v) {
    // A second initializer of the same name would make the graph invalid, so only the first
    // insertion adds the tensor.
    if (scalars.insert(name).second) fnconst(name, {}, {v});
    return name;
  }
  Pbclass graph;
  std::vector<Pbclass> inits;
  std::set<std::string> scalars;
  int count = 0;
};

// The transfer of one kind of neuron applied to x = net input - threshold;
// m is the net input itself (for INP neurons).
std::string fntransfer(Graphclass* g, Functype func, Boolean unipol, const std::string& x,
                       const std::string& m) {
  switch (func) {
    case SIGM: {
      std::string s = g->fnnode("Sigmoid", {x});
      if (unipol) return s;
      return g->fnnode("Sub", {g->fnnode("Mul", {s, g->fnscalar("two", 2.0f)}), g->fnscalar("one", 1.0f)});  // 2 s - 1
    }
    case HLIM: {
      std::string s = g->fnnode("Sign", {x});  // 1, 0, -1
      if (!unipol) return s;
      return g->fnnode("Mul", {g->fnnode("Add", {s, g->fnscalar("one", 1.0f)}), g->fnscalar("half", 0.5f)});  // 1, 0.5, 0
    }
    // At x = 0 this gives the high level, where HLIM gives the middle one. The comparison yields
    // booleans, which Mul cannot take, hence the Cast.
    case THRES: {
      std::string c = g->fnnode("Cast", {g->fnnode("GreaterOrEqual", {x, g->fnscalar("zero", 0.0f)})}, TFLOAT);
      if (unipol) return c;
      return g->fnnode("Sub", {g->fnnode("Mul", {c, g->fnscalar("two", 2.0f)}), g->fnscalar("one", 1.0f)});  // 1 or -1
    }
    default:
      return m;
  }
}

struct Layertype {
  std::vector<Neurontype*> neus;
};

// Element 0 holds the inputs, the last the outputs, the hidden layers in between. A neuron's place
// in its vector becomes its row or column in the matrices. The pointers still belong to the net.
std::vector<Layertype> fnlayers(Netbasclass* net) {
  std::vector<Layertype> layers;
  std::vector<Neulisttype*> heads{net->inlist};
  for (long32 k = 0; k < net->nhidlay; k++) heads.push_back(net->hidlist[k]);
  heads.push_back(net->outlist);
  for (Neulisttype* h : heads) {
    Layertype l;
    for (; h; h = h->next) l.neus.push_back(h->neu);
    layers.push_back(l);
  }
  return layers;
}

const char* fnkindname(Nettype tp) {
  switch (tp) {
    case HOP: return "a Hopfield net";
    case BAM: return "a BAM net";
    case HAM: return "a Hamming net";
    case CARGROS: return "a Carpenter-Grossberg net";
    case KOHONEN: return "a Kohonen net";
    default: return "not a perceptron";
  }
}

}  // namespace

// *model is assigned only at the end, so a refused net leaves it as it was.
Boolean fnonnxmodel(Netbasclass* net, std::string* model, std::string* why) {
  if (!net) {
    *why = "no net";
    return F;
  }
  std::string name(net->netname);
  if (net->nettp != PER && net->nettp != MULPER) {
    *why = "net " + name + " is " + fnkindname(net->nettp) +
           ": only perceptrons and multilayer perceptrons can be exported as ONNX";
    return F;
  }
  std::vector<Layertype> layers = fnlayers(net);
  if (layers.front().neus.empty() || layers.back().neus.empty()) {
    *why = "net " + name + " has no inputs or no outputs";
    return F;
  }
  // The graph feeds input values straight into the first MatMul, so a transfer or incoming links
  // at an input neuron would be lost.
  for (Neurontype* n : layers.front().neus)
    if (n->func != INP || n->neuinlist) {
      *why = "net " + name + ": input neuron " + std::to_string(n->nr) + " is not a plain input";
      return F;
    }
  Graphclass g;
  std::string prev = "input";
  for (size_t l = 1; l < layers.size(); l++) {
    const std::vector<Neurontype*>& from = layers[l - 1].neus;
    const std::vector<Neurontype*>& to = layers[l].neus;
    int64_t a = int64_t(from.size()), b = int64_t(to.size());
    // Maps each sender to its row in W. A link from a neuron not found here does not come from the
    // layer directly before, and the net is refused.
    std::map<const Neurontype*, int64_t> index;
    for (int64_t i = 0; i < a; i++) index[from[size_t(i)]] = i;
    // W[i][j]: sender i of the layer before, receiver j; thresholds per receiver.
    std::vector<float> w(size_t(a * b), 0.0f);
    std::vector<float> th(static_cast<size_t>(b), 0.0f);
    std::map<std::pair<int, int>, std::vector<float>> kinds;  // (func, unipol) -> mask
    for (int64_t j = 0; j < b; j++) {
      Neurontype* n = to[size_t(j)];
      th[size_t(j)] = n->thres;
      for (Neurontype::Ilisttype* in = n->neuinlist; in; in = in->next) {
        auto it = index.find(in->prevneu);
        if (it == index.end()) {
          *why = "net " + name + ": neuron " + std::to_string(n->nr) +
                 " has a link that skips a layer; ONNX export needs layered links";
          return F;
        }
        // Row by row, as the dims {a, b} say: with 3 senders and 2 receivers, the link from sender
        // 2 to receiver 1 is element 5. Several links between the same pair add up; pairs without
        // a link stay 0.
        w[size_t(it->second * b + j)] += in->weight;
      }
      std::vector<float>& mask = kinds[{int(n->func), int(n->unipol ? 1 : 0)}];
      // The first neuron of a kind gets a mask of b zeros; for later ones the resize changes
      // nothing.
      mask.resize(size_t(b), 0.0f);
      mask[size_t(j)] = 1.0f;
    }
    std::string ls = std::to_string(l);
    std::string m = g.fnnode("MatMul", {prev, g.fnconst("W" + ls, {a, b}, w)});
    std::string x = g.fnnode("Sub", {m, g.fnconst("T" + ls, {b}, th)});
    if (kinds.size() == 1) {
      auto k = kinds.begin()->first;
      prev = fntransfer(&g, Functype(k.first), Boolean(k.second), x, m);
    } else {
      // Neurons of several kinds: each kind's values where its mask is 1.
      std::vector<std::string> parts;
      int km = 0;
      for (auto& k : kinds) {
        // Each kind is computed for the whole layer, then masked. With neuron 0 SIGM and neuron 1
        // HLIM the masks are 1,0 and 0,1. Each neuron is set in exactly one mask, so the Sum
        // yields its own transfer.
        std::string y = fntransfer(&g, Functype(k.first.first), Boolean(k.first.second), x, m);
        std::string mask = g.fnconst("M" + ls + "_" + std::to_string(km++), {b}, k.second);
        parts.push_back(g.fnnode("Mul", {y, mask}));
      }
      prev = g.fnnode("Sum", parts);
    }
  }
  // Gives the last layer's result, whatever its running name, the fixed name declared as graph
  // output below.
  g.fnnodeto("Identity", {prev}, "output");
  g.graph.fnbytes(2, "talven_" + name);
  // Must wait until all layers are done, since the transfers add scalar constants on the way.
  for (const Pbclass& t : g.inits) g.graph.fnmsg(5, t);
  g.graph.fnmsg(11, fnvalueinfo("input", long32(layers.front().neus.size())));
  g.graph.fnmsg(12, fnvalueinfo("output", long32(layers.back().neus.size())));
  Pbclass opset, mp;
  opset.fnbytes(1, "");
  opset.fnint(2, OPSET);
  mp.fnint(1, IRVERSION);
  mp.fnbytes(2, "talven");
  mp.fnbytes(3, "1.0");
  mp.fnmsg(7, g.graph);
  mp.fnmsg(8, opset);
  *model = mp.buf;
  return T;
}

Boolean fnonnxwrite(const std::string& model, const char* path, std::string* why) {
  // The model goes out as a string with its length, so zero bytes inside the tensors are part of
  // it.
  if (fnwritetext(path, model)) return T;
  *why = std::string(path) + " could not be written: " + wsys::fnlasterror();
  return F;
}

Boolean fnonnxexport(Netbasclass* net, const char* path, std::string* why) {
  std::string model;
  return fnonnxmodel(net, &model, why) && fnonnxwrite(model, path, why) ? T : F;
}
