// ONNX export of a perceptron or multilayer perceptron (opset 13): one input
// tensor [N, inputs], one output tensor [N, outputs], per layer a MatMul
// with the weights, a Sub of the thresholds and the transfer of its neurons
// (sigmoid unipolar or bipolar, hard limit, threshold), the weights and
// thresholds as initializers. The protobuf is written here, field by field.
// Qt-free.
#ifndef INTERCHANGE_ONNX_H
#define INTERCHANGE_ONNX_H

#include <string>

#include "base/talven.h"
#include "engine/netbas.h"

// The model of net as bytes; F with the reason for a net it cannot express
// (Hopfield and BAM nets, links that skip a layer, input neurons that are
// not plain inputs).
Boolean fnonnxmodel(Netbasclass* net, std::string* model, std::string* why);
// The model written to path (replacing it only when complete).
Boolean fnonnxexport(Netbasclass* net, const char* path, std::string* why);
// A model of fnonnxmodel written to path, as fnonnxexport writes it.
Boolean fnonnxwrite(const std::string& model, const char* path, std::string* why);

#endif
