"""How setups, meshes and data files show themselves in notebooks: summary tables, the mesh
as a small SVG picture, and plots through matplotlib where it is installed."""
import base64
import html
import io

import numpy as np

_SIZE = 360  # the picture's longer side, in pixels


def _table(rows):
    cells = "".join(f"<tr><th style='text-align:left'>{html.escape(str(k))}</th>"
                    f"<td style='text-align:left'>{html.escape(str(v))}</td></tr>" for k, v in rows)
    return f"<table>{cells}</table>"


def _outline(elements):
    """The edges that only one element has: the mesh's outline, land and open boundaries."""
    corners = np.where(elements[:, 3:4] < 0, elements[:, [0, 1, 2, 0]], elements)
    edges = np.concatenate([corners[:, [i, (i + 1) % 4]] for i in range(4)])
    edges = edges[edges[:, 0] != edges[:, 1]]
    edges.sort(axis=1)
    unique, counts = np.unique(edges, axis=0, return_counts=True)
    return unique[counts == 1]


def mesh_svg(mesh, sources=()):
    """The mesh's outline, its open boundaries (with names) and the given (name, x, y)
    sources, as an SVG picture with north up and the mesh's proportions."""
    nodes = mesh.nodes
    if len(nodes) == 0 or len(mesh.elements) == 0:
        return "<p>(a mesh without elements)</p>"
    x0, x1 = float(nodes[:, 0].min()), float(nodes[:, 0].max())
    y0, y1 = float(nodes[:, 1].min()), float(nodes[:, 1].max())
    span = max(x1 - x0, y1 - y0) or 1.0
    scale = (_SIZE - 20) / span
    width, height = (x1 - x0) * scale + 20, (y1 - y0) * scale + 20

    def at(x, y):
        return f"{(x - x0) * scale + 10:.1f},{(y1 - y) * scale + 10:.1f}"

    parts = [f"<svg xmlns='http://www.w3.org/2000/svg' width='{width:.0f}' height='{height:.0f}' "
             f"viewBox='0 0 {width:.0f} {height:.0f}' style='background:#fff'>"]
    lines = " ".join(f"M{at(*nodes[a, :2])}L{at(*nodes[b, :2])}" for a, b in _outline(mesh.elements))
    parts.append(f"<path d='{lines}' stroke='#555' stroke-width='1' fill='none'/>")
    for b in mesh.boundaries:
        if len(b.nodes) == 0:
            continue
        points = " ".join(at(*nodes[n, :2]) for n in b.nodes)
        parts.append(f"<polyline points='{points}' stroke='#d62728' stroke-width='3' fill='none'>"
                     f"<title>{html.escape(b.name)} (code {b.code})</title></polyline>")
    for name, x, y in sources:
        px, py = at(x, y).split(",")
        parts.append(f"<circle cx='{px}' cy='{py}' r='4' fill='#1f77b4'><title>{html.escape(name)}"
                     f"</title></circle>")
    parts.append("</svg>")
    return "".join(parts)


def mesh_html(mesh):
    e = mesh.extent
    rows = [("nodes", len(mesh.nodes)), ("elements", len(mesh.elements)),
            ("open boundaries", ", ".join(b.name for b in mesh.boundaries) or "none"),
            ("projection", mesh.projection or "none stated"),
            ("extent", f"x {e['x_min']} .. {e['x_max']}, y {e['y_min']} .. {e['y_max']}")]
    return _table(rows) + mesh_svg(mesh)


def setup_html(setup):
    model = setup.model
    messages = setup.validate()
    rows = [("file", setup.file or "(not saved)"),
            ("fractions", model["number_of_fractions"]),
            ("layers", model["number_of_layers"]),
            ("boundaries", len(setup.boundaries)),
            ("sources", len(setup.sources)),
            ("outputs", len(setup.outputs)),
            ("dredgers", len(setup.dredgers)),
            ("validation", "valid" if not messages else f"{len(messages)} messages")]
    picture = ""
    try:
        mesh = setup.mesh
    except Exception as e:  # a missing mesh file: the table says why there is no picture
        rows.append(("mesh", str(e)))
        mesh = None
    if mesh is not None:
        picture = mesh_svg(mesh, [(s.name, s.x, s.y) for s in setup.sources])
    return _table(rows) + picture


def _pyplot():
    try:
        import matplotlib  # type: ignore[import]
        if matplotlib.get_backend().lower() not in ("module://matplotlib_inline.backend_inline",):
            matplotlib.use("Agg", force=False)
        import matplotlib.pyplot as plt  # type: ignore[import]
    except ImportError as e:
        raise ImportError("plot() draws with matplotlib (python3-matplotlib), which is not "
                          "installed") from e
    return plt


def plot_mesh(mesh, ax=None):
    """Draws the mesh (its elements and its open boundaries) on a matplotlib axis."""
    plt = _pyplot()
    if ax is None:
        _, ax = plt.subplots()
    nodes = mesh.nodes
    for a, b in _outline(mesh.elements):
        ax.plot(nodes[[a, b], 0], nodes[[a, b], 1], color="0.35", linewidth=0.8)
    for b in mesh.boundaries:
        ax.plot(nodes[b.nodes, 0], nodes[b.nodes, 1], color="tab:red", linewidth=2.5, label=b.name)
    ax.set_aspect("equal")
    if mesh.boundaries:
        ax.legend()
    return ax


def _seconds(datafile):
    return np.arange(datafile.steps) * datafile.step


def plot_datafile(datafile, ax=None):
    """Plots a time series (.qrd0) item by item against time; other kinds their first value
    of each item per step."""
    plt = _pyplot()
    if ax is None:
        _, ax = plt.subplots()
    hours = _seconds(datafile) / 3600.0
    for i, item in enumerate(datafile.items):
        ax.plot(hours, datafile.values[:, i, 0], label=f"{item.name} [{item.unit}]")
    ax.set_xlabel(f"hours from {datafile.start}")
    ax.legend()
    return ax


def datafile_html(datafile):
    rows = [("kind", datafile.kind_name), ("title", datafile.title), ("start", datafile.start),
            ("step", f"{datafile.step} s"), ("steps", datafile.steps), ("layout", datafile.layout),
            ("items", ", ".join(f"{i.name} [{i.unit}]" for i in datafile.items))]
    picture = ""
    if datafile.kind == "qrd0" or datafile.values.shape[2] == 1:
        try:
            plt = _pyplot()
            fig, ax = plt.subplots(figsize=(5, 2.5))
            plot_datafile(datafile, ax)
            out = io.BytesIO()
            fig.savefig(out, format="png", dpi=80, bbox_inches="tight")
            plt.close(fig)
            picture = ("<img src='data:image/png;base64,"
                       + base64.b64encode(out.getvalue()).decode("ascii") + "'/>")
        except ImportError:
            picture = ""
    return _table(rows) + picture
