#!/usr/bin/python3
# Test accuracy and wall time on scikit-learn's bundled 8x8 digits and iris:
# Talven (talven-cli, RPROP) beside MLPClassifier (sgd with momentum; adam),
# one logistic hidden layer of the same size, the same stratified 75/25
# split, inputs min-max scaled by the training part into 0..1.
#   python3 sklearn_compare.py TALVEN-CLI [--hidden H] [--epochs E] [--reps R]
import argparse, json, os, subprocess, sys, tempfile, time, warnings

import numpy as np
from sklearn.datasets import load_digits, load_iris
from sklearn.exceptions import ConvergenceWarning
from sklearn.model_selection import train_test_split
from sklearn.neural_network import MLPClassifier

ap = argparse.ArgumentParser()
ap.add_argument("cli")
ap.add_argument("--hidden", type=int, default=100)
ap.add_argument("--epochs", type=int, default=200)
ap.add_argument("--reps", type=int, default=5)
ap.add_argument("--talven", default="--method rprop --decay 0.001", help="talven-cli train options")
a = ap.parse_args()
warnings.filterwarnings("ignore", category=ConvergenceWarning)


def run(ws, *words):
    r = subprocess.run([a.cli, "-C", ws] + list(words), capture_output=True, text=True)
    if r.returncode not in (0, 3):
        sys.exit("talven-cli %s: %s" % (" ".join(words), r.stderr))
    return r.stdout


def csv(path, X, Y):
    with open(path, "w") as f:
        for x, y in zip(X, Y):
            f.write(",".join("%.3f" % v for v in list(x) + list(y)) + "\n")


def spread(v):
    v = sorted(v)
    return "%.2f (%.2f-%.2f)" % (v[len(v) // 2], v[0], v[-1])


print("| data | hidden | Talven (%s), %d epochs |" % (a.talven, a.epochs) +
      " time s (training) | time s (whole command) | sklearn sgd+momentum | time s | sklearn adam | time s |")
print("|---|---|---|---|---|---|---|---|---|")
for name, loader in (("digits", load_digits), ("iris", load_iris)):
    X, y = loader(return_X_y=True)
    Xtr, Xte, ytr, yte = train_test_split(X, y, test_size=0.25, stratify=y, random_state=0)
    lo, hi = Xtr.min(0), Xtr.max(0)
    span = np.where(hi > lo, hi - lo, 1.0)
    sc = lambda A: np.clip((A - lo) / span, 0.0, 1.0)
    k = int(y.max()) + 1
    onehot = lambda v: np.eye(k)[v]
    acc = {"t": [], "s": [], "a": []}
    secs = {"t": [], "w": [], "s": [], "a": []}
    with tempfile.TemporaryDirectory() as ws:
        for d in ("NET", "PATTERN", "INPUT", "OUTPUT"):
            os.mkdir(os.path.join(ws, d))
        csv(os.path.join(ws, "tr.csv"), sc(Xtr), onehot(ytr))
        csv(os.path.join(ws, "te.csv"), sc(Xte), onehot(yte))
        n = str(X.shape[1])
        run(ws, "patterns", "import", os.path.join(ws, "tr.csv"), "D", "--inputs", n, "--outputs", str(k), "--force")
        run(ws, "patterns", "import", os.path.join(ws, "te.csv"), "DT", "--inputs", n, "--outputs", str(k), "--force")
        for seed in range(1, a.reps + 1):
            run(ws, "build", "D", "mlp", "--inputs", n, "--hidden", str(a.hidden), "--outputs", str(k),
                "--seed", str(seed), "--force")
            # The command's start, load and save, timed as a one-epoch run, are
            # left out: MLPClassifier's figure is its fit alone.
            t0 = time.perf_counter()
            run(ws, "train", "D", *a.talven.split(), "--error", "0", "--max-epochs", "1",
                "--save-untrained", "--quiet")
            once = time.perf_counter() - t0
            run(ws, "build", "D", "mlp", "--inputs", n, "--hidden", str(a.hidden), "--outputs", str(k),
                "--seed", str(seed), "--force")
            t0 = time.perf_counter()
            run(ws, "train", "D", *a.talven.split(), "--error", "0", "--max-epochs", str(a.epochs),
                "--save-untrained", "--quiet")
            whole = time.perf_counter() - t0
            secs["t"].append(whole - once)
            secs["w"].append(whole)
            out = json.loads(run(ws, "test", "D", "--labelled", "DT", "--json"))
            acc["t"].append(100.0 * out["accuracy"])
            for key, kw in (("s", dict(solver="sgd", momentum=0.9, learning_rate_init=0.1)),
                            ("a", dict(solver="adam"))):
                m = MLPClassifier(hidden_layer_sizes=(a.hidden,), activation="logistic", max_iter=a.epochs,
                                  random_state=seed, **kw)
                t0 = time.perf_counter()
                m.fit(sc(Xtr), ytr)
                secs[key].append(time.perf_counter() - t0)
                acc[key].append(100.0 * m.score(sc(Xte), yte))
    print("| %s (%d-%d-%d) | %d | %s | %s | %s | %s | %s | %s | %s |" % (
        name, X.shape[1], a.hidden, k, a.hidden, spread(acc["t"]), spread(secs["t"]), spread(secs["w"]), spread(acc["s"]),
        spread(secs["s"]), spread(acc["a"]), spread(secs["a"])))
    sys.stdout.flush()
