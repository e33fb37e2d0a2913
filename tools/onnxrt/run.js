// Runs an ONNX model on rows of inputs: node run.js MODEL NIN < rows
// (one row of NIN numbers per line); prints one row of outputs per line
// with nine significant digits.
const ort = require('onnxruntime-node');
const fs = require('fs');

(async () => {
  const [model, nin] = [process.argv[2], parseInt(process.argv[3], 10)];
  const rows = fs.readFileSync(0, 'utf8').trim().split('\n').map(l => l.trim().split(/\s+/).map(Number));
  const session = await ort.InferenceSession.create(model, {logSeverityLevel: 3});
  const data = Float32Array.from(rows.flat());
  const result = await session.run({input: new ort.Tensor('float32', data, [rows.length, nin])});
  const out = result.output;
  const nout = out.dims[1];
  for (let i = 0; i < rows.length; i++)
    console.log(Array.from(out.data.slice(i * nout, (i + 1) * nout)).map(v => v.toPrecision(9)).join(' '));
})().catch(e => { console.error(e.message); process.exit(1); });
