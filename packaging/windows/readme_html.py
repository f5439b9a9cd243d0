#!/usr/bin/python3
"""The README as one standalone HTML page for the Windows release (README.html).

Usage: readme_html.py <README.md> <version> <out.html>

Pictures are left out: the release ships none of the README's screenshots, and a
link to a missing picture shows as a broken image. Needs Debian's python3-markdown.
"""
import html
import re
import sys

import markdown

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title}</title>
<style>
body {{ font-family: Segoe UI, Tahoma, sans-serif; max-width: 50em; margin: 2em auto; padding: 0 1em; line-height: 1.4; }}
code, pre {{ font-family: Consolas, Courier New, monospace; }}
pre {{ background: #f4f4f4; padding: 0.5em; overflow-x: auto; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #bbb; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: readme_html.py <README.md> <version> <out.html>")
    source, version, target = sys.argv[1:]
    try:
        with open(source, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        sys.exit(f"readme_html.py: {source}: cannot read: {e}")
    # A paragraph of nothing but pictures goes whole; so does a picture inside text.
    text = re.sub(r"^(?:!\[[^\]]*\]\([^)]*\)[ \t]*\n)+", "", text, flags=re.M)
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)
    body = markdown.markdown(text, extensions=["tables", "fenced_code"], output_format="html")
    page = PAGE.format(title=html.escape(f"Corvatex {version}"), body=body)
    try:
        with open(target, "w", encoding="utf-8", newline="\r\n") as f:
            f.write(page)
    except OSError as e:
        sys.exit(f"readme_html.py: {target}: cannot write: {e}")


if __name__ == "__main__":
    main()
