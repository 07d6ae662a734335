# Reads a pane captured with its colour escapes (tmux capture-pane -p -e) and prints, for
# every line, one letter per character naming the foreground it is shown in: r, g, y and b for
# bright red, green, yellow and blue, "." for the terminal's own colour, "?" for any other. The
# colour in force carries over from line to line, as it does in the capture.
BEGIN { colour = "." }

{
  line = $0
  out = ""
  while ((start = index(line, "\033[")) > 0) {
    out = out paint(substr(line, 1, start - 1))
    line = substr(line, start + 2)
    end = match(line, /[@-~]/)  # the final byte of the sequence
    if (end == 0) break
    if (substr(line, end, 1) == "m") apply(substr(line, 1, end - 1))
    line = substr(line, end + 1)
  }
  print out paint(line)
}

function paint(text,    letters, k) {
  letters = ""
  for (k = 0; k < length(text); k++) letters = letters colour
  return letters
}

function apply(parameters,    count, p, k) {
  if (parameters == "") parameters = "0"
  count = split(parameters, p, ";")
  for (k = 1; k <= count; k++) {
    code = p[k] + 0
    if (code == 0 || code == 39) colour = "."
    else if (code == 91) colour = "r"
    else if (code == 92) colour = "g"
    else if (code == 93) colour = "y"
    else if (code == 94) colour = "b"
    else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) colour = "?"
    else if (code == 38 || code == 48) {
      # An indexed or direct colour: its arguments are not codes of their own.
      if (code == 38) colour = "?"
      k += (p[k + 1] == 5) ? 2 : 4
    }
  }
}
