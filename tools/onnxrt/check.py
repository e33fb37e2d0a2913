# Checks an ONNX model with the onnx checker: python3 check.py MODEL
import sys

import onnx

model = onnx.load(sys.argv[1])
onnx.checker.check_model(model, full_check=True)
print("opset", model.opset_import[0].version)
