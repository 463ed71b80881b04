"""The atlas page: one static HTML file, its plots beside it, no network."""
import html
import math
import time

from . import measure


def format_ulps(value):
    if value is None:
        return ""
    if not math.isfinite(value):
        return "∞"
    if value == 0:
        return "0"
    if value < 1000:
        return f"{value:.4g}"
    mantissa, exponent = f"{value:.2e}".split("e")
    return f"{mantissa}e{int(exponent)}"


def format_share(value):
    return f"{value * 100:.1f}%" if value < 1 else "100%"


def sort_value(value):
    return "Infinity" if not math.isfinite(value) else repr(float(value))


def e(text):
    return html.escape(str(text), quote=True)


STATUS_WORDS = {
    measure.ZERO_MISSED: "true value 0, answered non-zero",
    measure.NO_NUMBER: "NaN or INF answered for a finite true value",
    measure.POLE_HIT: "at a pole of the function",
    measure.OUTSIDE: "outside the function's domain",
    measure.FAILED: "the export raised or faulted",
    measure.OVERFLOW: "true value beyond the 64-bit range",
}

SHORT_WORDS = {measure.ZERO_MISSED: "true zeros missed", measure.NO_NUMBER: "NaN/INF answers",
               measure.FAILED: "raised"}

STYLE = """
body { font: 15px/1.45 system-ui, sans-serif; margin: 0 auto; max-width: 1240px; padding: 0 18px 60px;
       color: #222; }
h1 { margin: 22px 0 4px; } h2 { margin: 34px 0 6px; border-bottom: 1px solid #ccc; }
code, .arg { font-family: ui-monospace, monospace; font-size: 13px; }
table { border-collapse: collapse; font-size: 13px; }
th, td { padding: 3px 6px; border-bottom: 1px solid #e4e4e4; text-align: right; }
#summary { overflow-x: auto; }
#summary-table th[data-type=text] { text-align: left; }
th { background: #f3f3f3; position: sticky; top: 0; }
td:first-child, th:first-child, td.text { text-align: left; }
td.domain { min-width: 13em; } td.notes { min-width: 8em; }
#summary-table th { cursor: pointer; user-select: none; vertical-align: bottom; }
#summary-table th[aria-sort=ascending]::after { content: " ▲"; }
#summary-table th[aria-sort=descending]::after { content: " ▼"; }
.bad { color: #b03020; font-weight: 600; }
.export img { max-width: 100%; border: 1px solid #ddd; display: block; margin: 8px 0; }
.why { background: #fff7e6; border-left: 4px solid #d9822b; padding: 6px 10px; margin: 8px 0; }
.note { color: #555; font-size: 13px; }
nav { columns: 4; font-size: 13px; margin: 10px 0; }
nav a { display: block; }
"""

# Sorting the summary: a click on a column head sorts by it, a second click reverses.
SCRIPT = """
(function () {
  var table = document.getElementById('summary-table');
  var heads = table.tHead.rows[0].cells;
  function value(row, column, numeric) {
    var cell = row.cells[column];
    var raw = cell.getAttribute('data-value');
    if (raw === null) raw = cell.textContent;
    return numeric ? parseFloat(raw) : raw.toLowerCase();
  }
  function sortBy(column, descending) {
    var numeric = heads[column].getAttribute('data-type') === 'number';
    var body = table.tBodies[0];
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = value(a, column, numeric), y = value(b, column, numeric);
      var order = x < y ? -1 : x > y ? 1 : 0;
      return descending ? -order : order;
    });
    rows.forEach(function (row) { body.appendChild(row); });
    for (var i = 0; i < heads.length; i++) heads[i].removeAttribute('aria-sort');
    heads[column].setAttribute('aria-sort', descending ? 'descending' : 'ascending');
  }
  Array.prototype.forEach.call(heads, function (head, column) {
    head.addEventListener('click', function () {
      var numeric = head.getAttribute('data-type') === 'number';
      var current = head.getAttribute('aria-sort');
      sortBy(column, current ? current === 'ascending' : numeric);
    });
  });
})();
"""


def summary_rows(results):
    rows = []
    ordered = sorted(results, key=lambda r: (-r["overall"]["max"], -r["overall"]["p99"], r["name"]))
    for r in ordered:
        o = r["overall"]
        notes = ", ".join(f"{o['counts'][s]} {word}" for s, word in SHORT_WORDS.items() if o["counts"].get(s))
        cells = [
            f'<td><a href="#{e(r["name"])}">{e(r["name"])}</a></td>',
            f'<td class="text domain">{e(r["domain"].split(";")[0].split(" (")[0])}</td>',
            f'<td data-value="{o["measured"]}">{o["measured"]}</td>',
            _ulps_cell(o["max"]), _ulps_cell(o["p99"]), _ulps_cell(o["median"]),
            _ulps_cell(o["text_max"]),
            f'<td data-value="{sort_value(o["digit_max"])}">{format_ulps(o["digit_max"])}</td>',
            f'<td data-value="{o["text_rounded"]}">{format_share(o["text_rounded"])}</td>',
            f'<td class="text notes">{e(notes)}</td>',
        ]
        rows.append(f'<tr id="row-{e(r["name"])}">' + "".join(cells) + "</tr>")
    return rows


def _ulps_cell(value):
    css = ' class="bad"' if value > 1 else ""
    return f'<td data-value="{sort_value(value)}"{css}>{format_ulps(value)}</td>'


def piece_table(r):
    head = ("<tr><th>view</th><th>samples</th><th>max ulps</th><th>99%</th><th>median</th>"
            "<th>text max ulps</th><th>text max, 15th-digit units</th><th>text correctly rounded</th></tr>")
    rows = []
    for p in r["pieces"]:
        rows.append(f'<tr><td>{e(p["title"])}</td><td>{p["measured"]}</td>'
                    + "".join(f"<td>{format_ulps(p[k])}</td>" for k in ("max", "p99", "median", "text_max", "digit_max"))
                    + f'<td>{format_share(p["text_rounded"])}</td></tr>')
    return f'<table class="pieces">{head}{"".join(rows)}</table>'


def export_section(r):
    o = r["overall"]
    parts = [f'<section class="export" id="{e(r["name"])}">',
             f'<h2>{e(r["name"])} <span class="note">{e(r["fields"])} — {e(r["description"])}</span></h2>',
             f'<p><b>Computation.</b> {e(r["how"])}</p>',
             f'<p><b>Domain.</b> {e(r["domain"])}. <b>Error of the 64-bit result:</b> at most '
             f'{format_ulps(o["max"])} ulps, 99% of samples within {format_ulps(o["p99"])}, typically '
             f'{format_ulps(o["median"])}. <b>15-digit text:</b> at most {format_ulps(o["text_max"])} ulps '
             f'({format_ulps(o["digit_max"])} units of the 15th digit); {format_share(o["text_rounded"])} '
             f'of the texts are the true value correctly rounded to 15 digits.</p>',
             f'<img src="{e(r["plot"])}" alt="error of {e(r["name"])} against its argument" loading="eager">',
             piece_table(r)]
    for s in r["showcases"]:
        parts.append(f'<p class="why">{e(s["sentence"])}</p>')
    if r["worst"] and r["worst"][0]["ulps"] > 1:
        w = r["worst"][0]
        parts.append(f'<p class="note">Largest error sampled: argument <span class="arg">{e(w["argument"][:120])}</span> '
                     f'answers <span class="arg">{e(w["answer"][:80])}</span>, true value '
                     f'<span class="arg">{e(w["true"])}</span> ({format_ulps(w["ulps"])} ulps).</p>')
    for status, examples in r["examples"].items():
        if examples:
            count = o["counts"].get(status, 0)
            shown = "; ".join(f'<span class="arg">{e(x["argument"][:60])}</span> → '
                              f'<span class="arg">{e(x["answer"][:60])}</span>' for x in examples)
            parts.append(f'<p class="note">{count} samples {e(STATUS_WORDS[status])}, e.g. {shown}.</p>')
    parts.append("</section>")
    return "\n".join(parts)


def method_section(run, results):
    by_name = {r["name"]: r for r in results}
    formatter = ""
    if "getEAbs" in by_name:
        o = by_name["getEAbs"]["overall"]
        formatter = (
            f" <code>getEAbs</code> returns its argument unchanged, so its text error is the formatter's "
            f"alone: over {o['measured']} floats from 1e-323 to 1e308, many of them chosen next to "
            f"15-digit midpoints and just below powers of ten, {format_share(o['text_rounded'])} of the "
            f"texts are correctly rounded, and the largest error is {format_ulps(o['digit_max'])} units "
            f"of the 15th digit (see <a href=\"#getEAbs\">getEAbs</a>).")
    return f"""
<section id="method"><h2>How the errors are measured</h2>
<p>Every computing export of the catalogue is called through the native plug-in
(<code>libfuncplug.so</code>) over grids and random samples of its domain, under the x87 control word
<b>{e(run['control_word'])}</b>: all six exceptions masked (domain errors answer NaN or INF instead of
faulting), 64-bit precision, rounding to nearest. Under 0x1372 (invalid operation, division by zero
and overflow unmasked) the values are the same, but the samples shown here as NaN or INF fault
instead; under 53-bit precision (0x027F) every operation rounds to 53 bits and the last bits differ.</p>
<p>The <b>true value</b> is the same mathematical function computed with mpmath at 50 significant
digits, or exactly in rational arithmetic for sums, variances, polynomials and depreciation, at the
arguments <i>as the plug-in parsed them</i> (the 64-bit float its parser produced from the text, which
is not always the float nearest to the decimal text). The circular, hyperbolic and inverse exports read
their argument in degrees; their true value is the exact function of x·π/180, <i>not</i> of the
extended value the conversion produces, so the error shown includes what the conversion loses.</p>
<p>The <b>64-bit result</b> is the value the export formats, captured from the module's own code just
before its formatting (a probe built from the same sources checks, sample by sample, that it formats to
the plug-in's text). Its error is given in <b>ulps</b>: units in the last place of the true value, the
spacing of 64-bit floats there (2<sup>e-52</sup> for a true value in [2<sup>e</sup>, 2<sup>e+1</sup>),
at least 2<sup>-1074</sup>). 0.5 ulp is a correctly rounded result. Where the true value is exactly 0,
any other answer is an infinite error (shown in red at the top of a plot). The <b>15-digit text</b> is
measured the same way, and in units of its 15th significant digit, where 0.5 or less means the text is
the true value correctly rounded to 15 digits (the lower plot of each export shows this measure).{formatter}</p>
<p>“Max” is the largest error over the samples, “99%” and “median” the quantiles. Samples at poles,
outside the domain, or whose true value exceeds the 64-bit range are left out of the numbers and listed
under each export.</p>
</section>"""


def write(path, run, results):
    names = [r["name"] for r in results]
    kind = "quick run (reduced sample)" if run["quick"] else "full run"
    generated = time.strftime("%Y-%m-%d %H:%M", time.gmtime())
    summary_head = "".join(
        f'<th data-type="{t}"{s}>{label}</th>' for label, t, s in [
            ("export", "text", ""), ("domain", "text", ""), ("samples", "number", ""),
            ("max ulps", "number", ' aria-sort="descending"'), ("99%", "number", ""), ("median", "number", ""),
            ("text max ulps", "number", ""), ("text max, 15th-digit units", "number", ""),
            ("text correctly rounded", "number", ""), ("notes", "text", "")])
    document = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>funcplug accuracy atlas</title>
<style>{STYLE}</style></head>
<body>
<h1>funcplug accuracy atlas</h1>
<p class="note">{e(kind)}: {run['samples']} samples of {len(results)} computing exports, generated {e(generated)} UTC
in {run['seconds']} s, control word {e(run['control_word'])}.</p>
<nav>{"".join(f'<a href="#{e(n)}">{e(n)}</a>' for n in names)}</nav>
{method_section(run, results)}
<section id="summary"><h2>Summary</h2>
<p class="note">Click a column head to sort; the table starts sorted by the worst error of the 64-bit result.</p>
<table id="summary-table"><thead><tr>{summary_head}</tr></thead>
<tbody>
{chr(10).join(summary_rows(results))}
</tbody></table></section>
{chr(10).join(export_section(r) for r in results)}
<script>{SCRIPT}</script>
</body></html>
"""
    with open(path, "w", encoding="utf-8") as f:
        f.write(document)
